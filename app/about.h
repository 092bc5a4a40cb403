#pragma once

#include <atomic>

// True from the moment an About window is asked for until it closes, so that
// there is at most one. Set by the application's thread, cleared by the About
// window's thread.
extern std::atomic<bool> about;

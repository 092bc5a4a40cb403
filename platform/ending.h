#pragma once

#include <string_view>

// How the program ends when it cannot go on (no display, no font, a display
// that went away, a signal, memory or descriptors run out): the line given,
// if any, on standard error, and at once the status given, from whatever
// thread. The window threads may still be drawing; ending without running
// the static destructors leaves everything they use in place until the
// process is gone. A ranking being saved is whole or not written at all, as
// after a kill. The first thread to end the program says its line; any other
// waits for that end. Nothing is allocated on the way, so that a program out
// of memory can still say so.
[[noreturn]] void endprogram(int status, std::string_view line);

#pragma once

// The application's loop on the main thread: screen, keyboard, mouse and
// controller events and our own, until the application quits.
void runloop();

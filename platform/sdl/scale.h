#pragma once

#include "platform/types.h"

class BWindow;

// The whole factor every window's content is shown at, on the main thread.
// The main window chooses it when it opens (ZEM_SCALE, the one kept from an
// earlier run, or the largest at which it fits the usable desktop area with
// its frame), so the About window matches it; the scale keys change it.

// The factor a window opens at; the first window asks it before its screen
// window exists, and settles it once it does.
int32 scaleof(BWindow* window);
// Once the main window's screen window is open and its frame known: the
// factor chosen again with the frame, the window made smaller when it does
// not fit, and one line on standard error when ZEM_SCALE's value is not the
// one used.
void settlescale(BWindow* main);
// A window's event: once the window manager has told the main window's frame,
// which it may do only after the window is shown, the factor is settled
// again with it.
void noteframe(BWindow* window);
// The factor at which the main window fits the desktop with its frame.
int32 automaticscale(BWindow* main);
int32 currentscale();
// Shows every open window at this factor: each is made that many times its
// content's size, and its content drawn again at it; the About window keeps
// its place relative to the main window, scaled.
void rescale(int32 factor);
// Forgets the factor, for the next application.
void resetscale();

#pragma once

#include "platform/types.h"

#include <string>

class BWindow;

// A scale is a whole factor of device pixels a side for each content pixel.
// Four kinds of it meet on the desktop:
//   - the chosen scale, one for every window, on the main thread: chosen
//     when the main window opens (ZEM_SCALE, the one kept from an earlier
//     run, or the fitting one) and changed by the scale keys; the windows
//     are made that many times their content's size;
//   - the fitting scale: the largest at which the main window, with its
//     frame, fits the usable desktop area; the chosen one is never larger;
//   - a window's store scale, the one its content is made at, changed only
//     where its hooks run; the main thread asks for the one its size fits
//     (the chosen one, unless the window fills the screen);
//   - a window's shown scale: the store scale of the content last put on
//     the screen.

// What the main thread keeps of the scale: the chosen one, 0 until the first
// window asks it; whether it was chosen with the frame the window manager
// gave the main window; and the last warning about ZEM_SCALE printed.
struct scalestate {
    int32 chosen { 0 };
    bool framed { false };
    std::string warned;
};

// The chosen scale; the first window asks it before its screen window
// exists, which chooses it.
int32 chosenscale(BWindow* window);
// Opens the window's screen window at the chosen scale. The main window then
// chooses the scale again with its frame, and fills the screen when it did
// at the end of the last run.
void openatscale(BWindow* window);
// Once the main window's screen window is open and its frame known: the
// scale chosen again with the frame, the window made smaller when it does
// not fit, and one line on standard error when ZEM_SCALE's value is not the
// one used.
void choosescale(BWindow* main);
// A window's event: once the window manager has told the main window's frame,
// which it may do only after the window is shown, the scale is chosen again
// with it.
void noteframe(BWindow* window);
// The fitting scale of the main window.
int32 fittingscale(BWindow* main);
// Makes this factor the chosen scale and shows every open window at it: each
// is made that many times its content's size, and its content drawn again at
// it; the About window keeps its place relative to the main window, scaled.
void applyscale(int32 factor);

#pragma once

#include "platform/bitmap.h"
#include "platform/types.h"

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_video.h>

class BWindow;

// The screen windows that show the windows' content, on the main thread.

// Opens the window's screen window at the content's size times the scale,
// and makes the content at that store scale; ends the program with status 2
// when none can be opened.
void openscreen(BWindow* window, int32 scale);
// The screen window's size changed: when the content now fits it at another
// store scale, the window's hooks make the content again at it and redraw
// it, so text stays sharp at the size it is shown.
void fitstore(BWindow* window);
// SDL's name for the layout of a bitmap's pixels.
Uint32 sdlformat(color_space space);
void closescreen(BWindow* window);
// The display went away with every screen window: the windows close with
// nothing more sent to it.
void forgetscreens();
// Applies the window's zoom limits, scaled, unless it fills the screen.
void applylimits(BWindow* window);
void applyicon(BWindow* window);
void applytitle(BWindow* window);
bool isfullscreen(SDL_Window* screen);
// Where the window stands at this scale: the main window at its frame's
// place; another at its frame's place relative to the main window's,
// scaled, so that it keeps its place on the main window at any scale.
SDL_Point placeof(BWindow* window, int32 scale);
// The oldest open window, the one the program opened first, or nullptr.
BWindow* mainwindow();
// The open window shown in this screen window, or nullptr.
BWindow* windowofsdl(Uint32 id);

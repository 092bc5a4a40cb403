#pragma once

#include <SDL2/SDL_video.h>

class BWindow;

// The screen windows that show the windows' content, on the main thread.

// Opens the window's screen window at the content's size times the scale;
// ends the program with status 2 when none can be opened.
void openscreen(BWindow* window);
void closescreen(BWindow* window);
// Applies the window's zoom limits, scaled, unless it fills the screen.
void applylimits(BWindow* window);
void applyicon(BWindow* window);
bool isfullscreen(SDL_Window* screen);
// The open window shown in this screen window, or nullptr.
BWindow* windowofsdl(Uint32 id);

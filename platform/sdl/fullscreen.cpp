#include "platform/sdl/fullscreen.h"

#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

// The window's size limits would keep a window manager from filling the screen with it.
void liftlimits(SDL_Window* screen)
{
    SDL_Rect display {};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(screen)), &display) == 0)
        SDL_SetWindowMaximumSize(screen, display.w, display.h);
}

}

void togglefullscreen(BWindow* window)
{
    SDL_Window* screen = window ? sdldata(window).screen : nullptr;
    if (!screen)
        return;
    if (isfullscreen(screen)) {
        SDL_SetWindowFullscreen(screen, 0);
        applylimits(window);
        return;
    }
    liftlimits(screen);
    if (SDL_SetWindowFullscreen(screen, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        applylimits(window);
}

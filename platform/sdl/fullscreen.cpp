/*
 * Switches a window to desktop full screen and back, folding repeated requests into one switch.
 * askfullscreen flips a parity flag and queues an event unless one is waiting; answerfullscreen
 * clears both flags, calls togglefullscreen when the parity was odd and saves the state reached.
 */
#include "platform/sdl/fullscreen.h"

#include "platform/sdl/events.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/settings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>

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
    // A refused switch leaves the window at its own size, so its limits must apply again.
    if (SDL_SetWindowFullscreen(screen, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        applylimits(window);
}

void askfullscreen(BWindow* window)
{
    if (!window)
        return;
    sdlwindow& d = sdldata(window);
    // Three requests before the event is handled give true, false, true: one event, one switch.
    d.fullscreenflip = !d.fullscreenflip;
    if (!std::exchange(d.fullscreenqueued, true))
        push(ev_fullscreen, static_cast<Sint32>(windowaccess::of(window).serial));
}

void answerfullscreen(BWindow* window)
{
    sdlwindow& d = sdldata(window);
    d.fullscreenqueued = false;
    if (!std::exchange(d.fullscreenflip, false))
        return;
    togglefullscreen(window);
    // Read back from the window, because the switch can fail.
    const bool filled = isfullscreen(d.screen);
    changesettings([filled](playersettings& settings) { settings.fullscreen = filled; });
}

#pragma once

// What the desktop keeps for each window: the thread its hooks run on and
// the screen window its content is shown in.

#include "platform/backend.h"
#include "platform/clip.h"
#include "platform/sdl/windowthread.h"
#include "platform/types.h"
#include "platform/windowstate.h"

#include <SDL2/SDL_rect.h>

#include <atomic>

struct SDL_Window;

struct sdlwindow final : windowdata {
    windowthread hooks;
    region screendamage;  // the part of the content not yet on the screen; guarded by hooks.drawing()
    std::atomic<bool> presentpending { false };
    // The main thread's alone, but for those the window's thread reads.
    SDL_Window* screen { nullptr };
    // The X window the content goes to, 0 when it goes through SDL: set
    // before the window's thread starts and read by it; the screen window
    // goes once the thread ended.
    unsigned long xwindow { 0 };
    int32 chosenscale { 1 };  // the chosen scale as this window last took it: its size and limits
    // What a copy to the screen reads, on zem's own connection holding the
    // send lock, from whichever thread sends: the window's size in pixels,
    // the store scale last asked of the window's hooks (the one its size
    // fits), and the store scale of the content last put on the screen (0
    // for none).
    SDL_Point pixels { 0, 0 };
    int32 askedscale { 1 };
    int32 shownscale { 0 };
    // Whether the main thread comes by for each pulse's frame: from a frame
    // the window's thread had to wake it for until a pulse that drew nothing.
    bool followpulses { false };
    // Full-screen requests not yet carried out: whether their number is odd,
    // and whether the event that carries them out is on its way.
    bool fullscreenflip { false };
    bool fullscreenqueued { false };
};

inline sdlwindow& sdldata(BWindow* window)
{
    return static_cast<sdlwindow&>(*windowaccess::of(window).data);
}

#pragma once

// What the desktop keeps for each window: the thread its hooks run on and
// the screen window its content is shown in.

#include "platform/backend.h"
#include "platform/clip.h"
#include "platform/sdl/windowthread.h"
#include "platform/types.h"
#include "platform/windowstate.h"

#include <atomic>

struct SDL_Window;

struct sdlwindow final : windowdata {
    windowthread hooks;
    region screendamage;  // the part of the content not yet on the screen; guarded by hooks.drawing()
    std::atomic<bool> presentpending { false };
    // The main thread's alone.
    SDL_Window* screen { nullptr };
    unsigned long xwindow { 0 };  // the X window the content goes to, 0 when it goes through SDL
    int32 chosenscale { 1 };  // the chosen scale as this window last took it: its size and limits
    int32 askedscale { 1 };   // the store scale last asked of the window's hooks: the one its size fits
    int32 shownscale { 0 };   // the store scale of the content last put on the screen; 0 for none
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

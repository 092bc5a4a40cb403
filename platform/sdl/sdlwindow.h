#pragma once

// What the desktop keeps for each window: the thread its hooks run on and
// the screen window its content is shown in.

#include "platform/backend.h"
#include "platform/clip.h"
#include "platform/sdl/windowthread.h"
#include "platform/types.h"
#include "platform/windowstate.h"

#include <atomic>

struct SDL_Surface;
struct SDL_Window;

struct sdlwindow final : windowdata {
    windowthread hooks;
    region screendamage;  // the part of the content not yet on the screen; guarded by hooks.drawing()
    std::atomic<bool> presentpending { false };
    // The main thread's alone.
    SDL_Window* screen { nullptr };
    SDL_Surface* contentsurface { nullptr };  // the content's pixels as the screen copy reads them
    // The screen window's surface when the content is drawn straight into it,
    // as it is while the window shows it at 1:1; guarded by hooks.drawing().
    SDL_Surface* drawninto { nullptr };
    bool resized { false };  // the size changed since the surface was last asked for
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

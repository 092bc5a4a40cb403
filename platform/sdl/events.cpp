/*
 * Maps our event kinds onto a block of SDL event types reserved once, and wakes the main thread
 * after queueing one.
 */
#include "platform/sdl/events.h"

#include "platform/sdl/wait.h"

#include <atomic>

namespace {

Uint32 firstevent { 0 };
std::atomic<bool> quiet { false };

}

bool registerevents()
{
    firstevent = SDL_RegisterEvents(ev_count);
    return firstevent != static_cast<Uint32>(-1);
}

bool push(ourevent kind, Sint32 code)
{
    SDL_Event event {};
    // Were firstevent 0x8000, ev_icon (2) would travel as 0x8002, and ourkind subtracts the base
    // again.
    event.type = firstevent + kind;
    event.user.code = code;
    if (quiet)
        return true;
    if (SDL_PushEvent(&event) != 1)
        return false;
    wakemain();
    return true;
}

void pushquietly()
{
    quiet = true;
}

ourevent ourkind(const SDL_Event& event)
{
    if (event.type >= firstevent && event.type < firstevent + ev_count)
        return static_cast<ourevent>(event.type - firstevent);
    return ev_count;
}

/*
 * Maps our event kinds onto a block of SDL types and back, queueing them with a wake-up.
 */
#include "platform/sdl/events.h"

#include "platform/sdl/desktop.h"
#include "platform/sdl/wait.h"

bool registerevents()
{
    eventtypes& types = thedesktop().events;
    types.first = SDL_RegisterEvents(ev_count);
    return types.first != static_cast<Uint32>(-1);
}

bool push(ourevent kind, Sint32 code)
{
    // Held throughout, so that the desktop cannot close before the wake-up.
    const auto held = holdbackendstate();
    const desktop* open = opendesktop();
    if (!open)
        return false;
    // A drop after the display's loss counts as success.
    if (open->events.quiet)
        return true;
    SDL_Event event {};
    event.type = open->events.first + kind;
    event.user.code = code;
    if (SDL_PushEvent(&event) != 1)
        return false;
    wakemain();
    return true;
}

void pushquietly()
{
    thedesktop().events.quiet = true;
}

ourevent ourkind(const SDL_Event& event)
{
    const Uint32 first = thedesktop().events.first;
    // With first at 0x8000, type 0x8002 gives ev_icon.
    if (event.type >= first && event.type < first + ev_count)
        return static_cast<ourevent>(event.type - first);
    return ev_count;
}

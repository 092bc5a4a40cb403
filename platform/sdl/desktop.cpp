/*
 * Finds the desktop in the kept backend state; sdlsession ends SDL.
 */
#include "platform/sdl/desktop.h"

#include <SDL2/SDL.h>

sdlsession::~sdlsession()
{
    SDL_Quit();
}

desktop& thedesktop()
{
    return *opendesktop();
}

desktop* opendesktop()
{
    return static_cast<desktop*>(keptbackendstate());
}

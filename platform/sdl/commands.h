#pragma once

#include <SDL2/SDL_events.h>

// On the main thread: carries out what a key asks of the windows (quit, full
// screen, the scale keys), whichever window it came to; false when the key
// asks nothing of them and goes to the game.
bool runcommand(const SDL_Event& event);

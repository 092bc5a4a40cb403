#pragma once

#include "platform/types.h"

#include <SDL2/SDL_events.h>

// The main thread's wait for its next event. Once a window shows on X, it
// waits on the display's connection and on a wake-up of the process's own,
// and has SDL read the display only when the display sent something or SDL
// may have read from it since. An event handled may have; a pulse's copy to
// the screen does not, as every window on X has its frames put there
// through zem's own connection (platform/sdl/xput.h). Until a window shows
// on X, and on other displays, SDL waits as it does.

// The next event: 1 with it, 0 when none came by the time given in steady
// microseconds (0: without end).
int waitevent(SDL_Event& event, bigtime_t end);
// SDL shows a window on X over this connection: it is waited on from now.
void waitonx(int connection);
// Any thread, once an event of ours is queued: the wait ends.
void wakemain();

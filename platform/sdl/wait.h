#pragma once

#include <SDL2/SDL_events.h>

// The main thread's wait for its next event. Once a window shows on X, it
// waits on the display's connection and on a wake-up of the process's own,
// and has SDL read the display only when the display sent something or SDL
// may have read from it since: an event handled may have, a pulse's copy to
// the screen does not. Until then, and on other displays, SDL waits as it
// does.

// The next event: 1 with it, 0 when none came by the timeout in
// milliseconds (none: -1).
int waitevent(SDL_Event& event, int timeoutms);
// SDL shows a window on X over this connection: it is waited on from now.
void waitonx(int connection);
// Any thread, once an event of ours is queued: the wait ends.
void wakemain();
// SDL waited for the display's answer outside an event: it reads the
// display before the next wait.
void displayread();

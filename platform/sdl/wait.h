#pragma once

#include "platform/types.h"

#include <SDL2/SDL_events.h>

#include <atomic>

// The main thread's wait for its next event. Once a window shows on X, it
// waits on the display's connection and on a wake-up of the process's own,
// and has SDL read the display only when the display sent something or SDL
// may have read from it since. An event handled may have; a pulse's copy to
// the screen does not, as every window on X has its frames put there
// through zem's own connection (platform/sdl/xput.h). Until a window shows
// on X, and on other displays, SDL waits as it does.

// Why the main thread wakes when no event comes first: to copy a pulse's
// frame, to look whether a controller was plugged in, or to have SDL read
// the controllers plugged in; and when, in steady microseconds (0: never).
enum class wakereason { none, copy, lookforcontrollers, readcontrollers };
struct wake {
    bigtime_t at { 0 };
    wakereason why { wakereason::none };
};

// What the wait keeps: the connection SDL reads the display from, once a
// window shows on X; the wake-up, written to when an event of ours is
// queued, closed when the display closes; and whether SDL is to read the
// display before the next wait: it may have read events off the connection
// into its library's queue, where the connection no longer shows them.
struct waitstate {
    waitstate() = default;
    ~waitstate();
    waitstate(const waitstate&) = delete;
    waitstate& operator=(const waitstate&) = delete;

    int display { -1 };
    std::atomic<int> wakeup { -1 };
    bool mustread { true };
};

// The next event: 1 with it, 0 when none came by the wake given; a wake to
// read the controllers has SDL read them then.
int waitevent(SDL_Event& event, const wake& until);
// SDL shows a window on X over this connection: it is waited on from now.
void waitonx(int connection);
// Any thread, holding the desktop (holdbackendstate), once an event of ours
// is queued: the wait ends.
void wakemain();

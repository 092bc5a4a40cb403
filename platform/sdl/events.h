#pragma once

#include <SDL2/SDL_events.h>

#include <atomic>

// Our own events on SDL's queue, which wake the main thread. The window's
// serial or the message code rides in user.code.
enum ourevent : Uint32 { ev_create, ev_limits, ev_icon, ev_title, ev_present, ev_fullscreen, ev_app, ev_count };

// The types SDL gave our events, and whether the display went away.
struct eventtypes {
    Uint32 first { 0 };
    std::atomic<bool> quiet { false };
};

// Reserves our events with SDL; false when it has none left.
bool registerevents();
// Any thread; false when the queue is full or the display closed.
bool push(ourevent kind, Sint32 code);
// Holding the desktop (holdbackendstate). The display went away: the main
// thread closes the windows without waiting for events, and from here on an
// event pushed is dropped, as queueing it may wake the main thread through
// the display.
void pushquietly();
// Which of ours the event is, or ev_count when it is one of SDL's.
ourevent ourkind(const SDL_Event& event);

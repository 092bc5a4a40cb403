#pragma once

#include "platform/types.h"

#include <SDL2/SDL_events.h>

#include <string>

// The game controllers plugged in, on the main thread.

// Starts watching for controllers, once: after the first frame is on the
// screen, so that it does not hold the frame back. SDL's controller support
// starts only once a joystick is plugged in, then or later, and stays; until
// then it costs nothing on the event pumps. Without it the keyboard still
// plays; controllers plugged in before it starts arrive as plug-in events.
void watchcontrollers();
// While no controller has come, looks whether one has once its time has
// come (every second); gives the time of the next look in steady
// microseconds, 0 when none is needed.
bigtime_t lookforcontrollers(bigtime_t now);
// SDL reads the controllers only as it reads the display: how often the
// main thread has it read, in milliseconds. Often while a controller is
// plugged in; once a second while SDL's controller support has started
// and none is, so that one plugged in again is seen; -1 for never.
int padreadms();
void plugpad(int deviceindex);
void unplugpad(SDL_JoystickID id);
// Closes the controllers and ends the watch, for the next application.
void closepads();
// The key bytes an event of a plugged controller delivers, or none.
std::string padinput(const SDL_Event& event, SDL_JoystickID id);

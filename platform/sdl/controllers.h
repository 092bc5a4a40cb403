#pragma once

#include <SDL2/SDL_events.h>

#include <string>

// The game controllers plugged in, on the main thread.

// Starts controller support, once: after the first frame is on the screen,
// so that it does not hold the frame back. Without it the keyboard still
// plays; controllers plugged in before arrive as plug-in events too.
void startcontrollers();
void plugpad(int deviceindex);
void unplugpad(SDL_JoystickID id);
void closepads();
// The key bytes an event of a plugged controller delivers, or none.
std::string padinput(const SDL_Event& event, SDL_JoystickID id);

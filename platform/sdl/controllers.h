#pragma once

#include <SDL2/SDL_events.h>

#include <string>

// The game controllers plugged in, on the main thread.

void plugpad(int deviceindex);
void unplugpad(SDL_JoystickID id);
void closepads();
// The key bytes an event of a plugged controller delivers, or none.
std::string padinput(const SDL_Event& event, SDL_JoystickID id);

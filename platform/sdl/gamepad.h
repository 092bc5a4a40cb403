#pragma once

#include "platform/gamepad.h"

#include <SDL2/SDL_events.h>

#include <string>

// The key bytes one controller event delivers, as a keyboard would, by the
// controllers' table of the common platform. Every push delivers once and
// never repeats: a button on its press, the stick when it enters a direction.
std::string padbytes(const SDL_Event& event, padstick& stick);

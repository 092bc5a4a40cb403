#pragma once

#include <SDL2/SDL_events.h>

#include <string>

// Where one controller's left stick points, and the direction it last delivered.
struct padstick {
    int x { 0 };
    int y { 0 };
    char held { 0 };  // the cursor byte of the stick's direction, 0 inside the dead zone
};

// A third of the stick's travel: a push within it is no direction.
constexpr int stick_deadzone = 32767 / 3;

// The key bytes one controller event delivers, as a keyboard would: the D-pad
// and the left stick the cursor bytes, A and Start Enter, B Backspace. Every
// push delivers once and never repeats: a button on its press, the stick when
// it enters a direction (the axis pushed furthest decides); it delivers the
// same direction again only after it has come back into the dead zone.
std::string padbytes(const SDL_Event& event, padstick& stick);

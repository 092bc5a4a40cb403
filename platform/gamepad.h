#pragma once

#include "platform/keycodes.h"

#include <string>

// What a game controller delivers, for every back end: the buttons by their
// place on the standard pad, the one table of the key bytes they give, and
// the left stick's directions. A back end names its own buttons and axes and
// passes them here.

enum class padbutton { up, down, left, right, a, b, start };

struct padbyte {
    padbutton button;
    char byte;
};

// The D-pad the cursor bytes, A and Start Enter, B Backspace.
constexpr padbyte pad_bytes[] = {
    { padbutton::up, B_UP_ARROW }, { padbutton::down, B_DOWN_ARROW }, { padbutton::left, B_LEFT_ARROW },
    { padbutton::right, B_RIGHT_ARROW }, { padbutton::a, B_ENTER }, { padbutton::start, B_ENTER },
    { padbutton::b, B_BACKSPACE },
};

// The key bytes a press of the button delivers, as a keyboard would; its
// release delivers nothing.
std::string buttonbytes(padbutton button);

// Where one controller's left stick points, each axis from -1 to 1 (down is
// positive y), and the direction it last delivered.
struct padstick {
    double x { 0 };
    double y { 0 };
    char held { 0 };  // the cursor byte of the stick's direction, 0 inside the dead zone
};

// A third of the stick's travel: a push within it is no direction.
constexpr double stick_deadzone = 1.0 / 3;

// The stick's position changed: the cursor byte when it enters a direction
// (the axis pushed furthest decides), else nothing. It delivers the same
// direction again only after it has come back into the dead zone.
std::string stickbytes(padstick& stick);

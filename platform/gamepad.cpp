/*
 * Turns controller buttons and stick positions into key bytes. The caller's padstick remembers the
 * last direction, so further motion within it delivers nothing.
 */
#include "platform/gamepad.h"

#include <cmath>

std::string buttonbytes(padbutton button)
{
    for (const padbyte& entry : pad_bytes)
        if (button == entry.button)
            return std::string(1, entry.byte);
    return {};
}

namespace {

// The cursor byte the stick points to, or 0 inside the dead zone.
char stickdirection(double x, double y)
{
    if (std::abs(x) <= stick_deadzone && std::abs(y) <= stick_deadzone)
        return 0;
    // On a tie the vertical axis wins: (0.5, 0.5) gives B_DOWN_ARROW.
    if (std::abs(x) > std::abs(y))
        return x < 0 ? B_LEFT_ARROW : B_RIGHT_ARROW;
    return y < 0 ? B_UP_ARROW : B_DOWN_ARROW;
}

}

std::string stickbytes(padstick& stick)
{
    const char direction = stickdirection(stick.x, stick.y);
    if (direction == stick.held)
        return {};
    // Stored even when 0: passing the dead zone lets the same direction deliver again.
    stick.held = direction;
    return direction ? std::string(1, direction) : std::string();
}

#include "platform/gamepad.h"

#include <cstdlib>

namespace {

constexpr char cursor_up = 30;
constexpr char cursor_down = 31;
constexpr char cursor_left = 28;
constexpr char cursor_right = 29;

struct buttonbyte {
    SDL_GameControllerButton button;
    char byte;
};

constexpr buttonbyte button_bytes[] = {
    { SDL_CONTROLLER_BUTTON_DPAD_UP, cursor_up }, { SDL_CONTROLLER_BUTTON_DPAD_DOWN, cursor_down },
    { SDL_CONTROLLER_BUTTON_DPAD_LEFT, cursor_left }, { SDL_CONTROLLER_BUTTON_DPAD_RIGHT, cursor_right },
    { SDL_CONTROLLER_BUTTON_A, 10 }, { SDL_CONTROLLER_BUTTON_START, 10 }, { SDL_CONTROLLER_BUTTON_B, 8 },
};

std::string buttondown(Uint8 button)
{
    for (const buttonbyte& entry : button_bytes)
        if (button == entry.button)
            return std::string(1, entry.byte);
    return {};
}

// The cursor byte the stick points to, or 0 inside the dead zone; down is positive y.
char stickdirection(int x, int y)
{
    if (std::abs(x) <= stick_deadzone && std::abs(y) <= stick_deadzone)
        return 0;
    if (std::abs(x) > std::abs(y))
        return x < 0 ? cursor_left : cursor_right;
    return y < 0 ? cursor_up : cursor_down;
}

std::string stickmotion(const SDL_ControllerAxisEvent& motion, padstick& stick)
{
    if (motion.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick.x = motion.value;
    else if (motion.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick.y = motion.value;
    else
        return {};
    const char direction = stickdirection(stick.x, stick.y);
    if (direction == stick.held)
        return {};
    stick.held = direction;
    return direction ? std::string(1, direction) : std::string();
}

}

std::string padbytes(const SDL_Event& event, padstick& stick)
{
    if (event.type == SDL_CONTROLLERBUTTONDOWN)
        return buttondown(event.cbutton.button);
    if (event.type == SDL_CONTROLLERAXISMOTION)
        return stickmotion(event.caxis, stick);
    return {};
}

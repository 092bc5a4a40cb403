#include "platform/sdl/gamepad.h"

#include "platform/keycodes.h"

#include <cstdlib>

namespace {

struct buttonbyte {
    SDL_GameControllerButton button;
    char byte;
};

constexpr buttonbyte button_bytes[] = {
    { SDL_CONTROLLER_BUTTON_DPAD_UP, B_UP_ARROW }, { SDL_CONTROLLER_BUTTON_DPAD_DOWN, B_DOWN_ARROW },
    { SDL_CONTROLLER_BUTTON_DPAD_LEFT, B_LEFT_ARROW }, { SDL_CONTROLLER_BUTTON_DPAD_RIGHT, B_RIGHT_ARROW },
    { SDL_CONTROLLER_BUTTON_A, B_ENTER }, { SDL_CONTROLLER_BUTTON_START, B_ENTER },
    { SDL_CONTROLLER_BUTTON_B, B_BACKSPACE },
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
        return x < 0 ? B_LEFT_ARROW : B_RIGHT_ARROW;
    return y < 0 ? B_UP_ARROW : B_DOWN_ARROW;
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

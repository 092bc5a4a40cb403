/*
 * Turns one controller event into key bytes. A button press is translated on its own, while a
 * stick motion first updates one axis of the caller's padstick and then has both axes judged
 * together. Other events, button releases among them, give an empty string.
 */
#include "platform/sdl/gamepad.h"

#include <optional>

namespace {

// SDL's name of each button the game answers.
std::optional<padbutton> buttonof(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return padbutton::up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return padbutton::down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return padbutton::left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return padbutton::right;
    case SDL_CONTROLLER_BUTTON_A: return padbutton::a;
    case SDL_CONTROLLER_BUTTON_B: return padbutton::b;
    case SDL_CONTROLLER_BUTTON_START: return padbutton::start;
    default: return std::nullopt;
    }
}

std::string buttondown(Uint8 button)
{
    const std::optional<padbutton> which = buttonof(button);
    return which ? buttonbytes(*which) : std::string();
}

// An axis's value as a share of its travel; SDL's run from -32768 to 32767.
double travel(Sint16 value)
{
    // 32767 gives exactly 1.0, but -32768 gives about -1.00003, slightly beyond full travel.
    return value / 32767.0;
}

std::string stickmotion(const SDL_ControllerAxisEvent& motion, padstick& stick)
{
    // An event carries a single axis; the other keeps its earlier value, so the caller must keep
    // the padstick between events.
    if (motion.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick.x = travel(motion.value);
    else if (motion.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stick.y = travel(motion.value);
    else
        return {};
    return stickbytes(stick);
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

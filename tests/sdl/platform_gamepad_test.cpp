/*
 * Feeds hand-built SDL controller events to padbytes and compares the key bytes it returns with
 * tables of expected ones, so no controller is needed. An axis event tells of one axis only, so
 * what came before lives in the padstick that the caller passes to each call. A sequence of events
 * therefore shares one padstick, in order, and the next case starts with a fresh one. An empty
 * string stands for an event that delivers nothing.
 */
#include "platform/sdl/gamepad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These are the bytes the keyboard tests expect of the cursor keys, so the pad steers as those
// keys do.
const std::string up = "\x1e";
const std::string down = "\x1f";
const std::string left = "\x1c";
const std::string right = "\x1d";

SDL_Event button(Uint32 type, SDL_GameControllerButton which)
{
    SDL_Event event {};
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(which);
    event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event axis(SDL_GameControllerAxis which, int value)
{
    SDL_Event event {};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(which);
    // SDL gives an axis 16 signed bits, so a value must stay within -32768 to 32767 or the cast
    // changes it.
    event.caxis.value = static_cast<Sint16>(value);
    return event;
}

struct buttoncase {
    const char* name;
    SDL_GameControllerButton button;
    std::string bytes;
};

const buttoncase buttoncases[] = {
    { "D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, up },
    { "D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, down },
    { "D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, left },
    { "D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, right },
    { "A", SDL_CONTROLLER_BUTTON_A, "\n" },
    { "Start", SDL_CONTROLLER_BUTTON_START, "\n" },
    { "B", SDL_CONTROLLER_BUTTON_B, "\b" },
    { "X", SDL_CONTROLLER_BUTTON_X, "" },
    { "Y", SDL_CONTROLLER_BUTTON_Y, "" },
    { "Back", SDL_CONTROLLER_BUTTON_BACK, "" },
    { "Guide", SDL_CONTROLLER_BUTTON_GUIDE, "" },
    { "left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "" },
    { "left stick pressed in", SDL_CONTROLLER_BUTTON_LEFTSTICK, "" },
};

TEST(gamepad, each_button_press_delivers_its_key_byte_once_and_its_release_nothing)
{
    for (const buttoncase& c : buttoncases) {
        padstick stick;
        EXPECT_EQ(padbytes(button(SDL_CONTROLLERBUTTONDOWN, c.button), stick), c.bytes) << c.name;
        EXPECT_EQ(padbytes(button(SDL_CONTROLLERBUTTONUP, c.button), stick), "") << c.name << " released";
    }
}

struct motion {
    SDL_GameControllerAxis axis;
    int value;
    std::string bytes;  // what this motion delivers
};

struct stickcase {
    const char* name;
    std::vector<motion> motions;
};

constexpr auto X = SDL_CONTROLLER_AXIS_LEFTX;
// SDL counts this axis downwards: 32767 is the stick pulled fully down, -32768 pushed fully up.
constexpr auto Y = SDL_CONTROLLER_AXIS_LEFTY;

// In the diagonal row X at 20000 gives right, Y at 15000 is the smaller push and changes nothing,
// and Y at 25000 passes X and gives down. In the swing from left to up, X falling to 0 leaves up
// in force, so the full push on Y that follows repeats nothing.
const stickcase stickcases[] = {
    { "a push left delivers left once, however far it goes",
        { { X, -20000, left }, { X, -25000, "" }, { X, -32768, "" } } },
    { "a push to the edge of the dead zone is no push", { { X, -10922, "" }, { X, 10922, "" }, { Y, 10922, "" } } },
    { "a push just past the dead zone counts", { { X, 10923, right } } },
    { "down is the stick pulled towards the player", { { Y, 20000, down } } },
    { "up is the stick pushed away", { { Y, -20000, up } } },
    { "back into the dead zone and out again delivers again",
        { { X, -20000, left }, { X, -5000, "" }, { X, -20000, left } } },
    { "a wobble that stays outside the dead zone does not repeat",
        { { X, 30000, right }, { X, 12000, "" }, { X, 32767, "" } } },
    { "the axis pushed further decides a diagonal",
        { { X, 20000, right }, { Y, 15000, "" }, { Y, 25000, down } } },
    { "swinging round from left to up without centring delivers up",
        { { X, -30000, left }, { Y, -31000, up }, { X, 0, "" }, { Y, -32768, "" } } },
    { "a flick from down straight to up delivers up", { { Y, 32767, down }, { Y, -32768, up } } },
    { "coming back through the dead zone delivers nothing", { { Y, 30000, down }, { Y, 0, "" } } },
    { "the right stick and the triggers steer nothing",
        { { SDL_CONTROLLER_AXIS_RIGHTX, 32767, "" }, { SDL_CONTROLLER_AXIS_RIGHTY, -32768, "" },
            { SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "" }, { SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "" } } },
    { "the right stick leaves the left stick's direction as it is",
        { { X, -20000, left }, { SDL_CONTROLLER_AXIS_RIGHTX, 0, "" }, { X, -30000, "" } } },
};

TEST(gamepad, the_left_stick_delivers_a_direction_once_per_push)
{
    for (const stickcase& c : stickcases) {
        // Made outside the motion loop, since a fresh stick for each motion would forget the
        // direction already delivered and repeat it.
        padstick stick;
        for (std::size_t i = 0; i < c.motions.size(); ++i) {
            const motion& m = c.motions[i];
            EXPECT_EQ(padbytes(axis(m.axis, m.value), stick), m.bytes) << c.name << ", motion " << i + 1;
        }
    }
}

TEST(gamepad, a_button_press_leaves_the_stick_where_it_was)
{
    padstick stick;
    EXPECT_EQ(padbytes(axis(X, 20000), stick), right);
    EXPECT_EQ(padbytes(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), stick), "\n");
    // Right was already delivered for this push, so going further gives nothing; had the button
    // cleared the stick, right would come again.
    EXPECT_EQ(padbytes(axis(X, 25000), stick), "");
}

TEST(gamepad, plugging_and_unplugging_a_controller_delivers_nothing)
{
    padstick stick;
    for (Uint32 type : { SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED, SDL_CONTROLLERDEVICEREMAPPED }) {
        SDL_Event event {};
        event.type = type;
        EXPECT_EQ(padbytes(event, stick), "") << type;
    }
}

}

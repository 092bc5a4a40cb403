#include "platform/web/controllers.h"

#include "platform/gamepad.h"
#include "platform/web/input.h"
#include "platform/web/onscreenpad.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <string>

namespace {

// The standard pad's buttons and axes that the game answers, by their index.
struct standardbutton {
    int index;
    padbutton button;
};

constexpr standardbutton standard_buttons[] = {
    { 12, padbutton::up }, { 13, padbutton::down }, { 14, padbutton::left }, { 15, padbutton::right },
    { 0, padbutton::a }, { 1, padbutton::b }, { 9, padbutton::start },
};
constexpr int left_stick_x = 0;
constexpr int left_stick_y = 1;

// What one pad held when last read.
struct padstate {
    std::bitset<64> pressed;
    padstick stick;
};

constexpr int most_pads = 8;
std::array<padstate, most_pads> pads;

bool pressednow(const EmscriptenGamepadEvent& pad, int index)
{
    return index < pad.numButtons && pad.digitalButton[index];
}

double axis(const EmscriptenGamepadEvent& pad, int index)
{
    return index < pad.numAxes ? pad.axis[index] : 0;
}

// Every new press and every direction the stick enters, each a key press.
bool readpad(const EmscriptenGamepadEvent& pad, padstate& state)
{
    bool used = false;
    const auto send = [&](std::string bytes) {
        if (!bytes.empty()) {
            input::send(std::move(bytes));
            used = true;
        }
    };
    for (const standardbutton& entry : standard_buttons) {
        const bool down = pressednow(pad, entry.index);
        if (down && !state.pressed[entry.index])
            send(buttonbytes(entry.button));
        state.pressed[entry.index] = down;
    }
    state.stick.x = axis(pad, left_stick_x);
    state.stick.y = axis(pad, left_stick_y);
    send(stickbytes(state.stick));
    return used;
}

bool sampling { false };

// Reads the pads on every frame the page draws while one is connected; the
// reading ends with the last pad and starts again when one connects.
EM_BOOL frame(double, void*)
{
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return sampling = false;
    const int count = std::min(emscripten_get_num_gamepads(), most_pads);
    bool connected = false;
    bool used = false;
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad {};
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected
            || std::strcmp(pad.mapping, "standard") != 0) {
            pads[i] = {};
            continue;
        }
        connected = true;
        used = readpad(pad, pads[i]) || used;
    }
    if (used)
        onscreenpad::away();
    return sampling = connected;
}

EM_BOOL connected(int, const EmscriptenGamepadEvent*, void*)
{
    if (!sampling) {
        sampling = true;
        emscripten_request_animation_frame_loop(frame, nullptr);
    }
    return EM_FALSE;
}

}

void controllers::start()
{
    emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, connected);
}

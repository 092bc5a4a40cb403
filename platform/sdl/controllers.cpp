#include "platform/sdl/controllers.h"

#include "platform/sdl/gamepad.h"
#include "platform/sdl/padwatch.h"

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <utility>

namespace {

// The controllers plugged in, by their instance id.
struct pad {
    SDL_GameController* controller { nullptr };
    padstick stick;
};
std::map<SDL_JoystickID, pad> pads;

// Where the kernel lists its input devices and makes their nodes.
constexpr const char* input_class = "/sys/class/input";
constexpr const char* input_nodes = "/dev/input";
// How often the watch is asked while no controller has come: a controller
// plugged in plays within this and SDL's own look at it.
constexpr bigtime_t look_period = 1000000;

// How often a controller plugged in is read.
constexpr int pad_ms = 10;

bool watching { false };
bool started { false };
std::unique_ptr<devicewatch> watch;
bigtime_t nextlook { 0 };

void start()
{
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    watch.reset();
}

}

void watchcontrollers()
{
    if (std::exchange(watching, true))
        return;
    // The watch first, so that a controller plugged in meanwhile is not missed.
    watch = std::make_unique<devicewatch>(input_nodes);
    if (joystickpresent(input_class))
        start();
}

bigtime_t lookforcontrollers(bigtime_t now)
{
    if (!watching || started)
        return 0;
    if (now >= nextlook) {
        nextlook = now + look_period;
        if (watch->changed() && joystickpresent(input_class))
            start();
    }
    return started ? 0 : nextlook;
}

int padreadms()
{
    if (!started)
        return -1;
    return pads.empty() ? static_cast<int>(look_period / 1000) : pad_ms;
}

void plugpad(int deviceindex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceindex);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening one already open only counted it twice.
    if (!pads.try_emplace(id, pad { controller, {} }).second)
        SDL_GameControllerClose(controller);
}

void unplugpad(SDL_JoystickID id)
{
    if (const auto found = pads.find(id); found != pads.end()) {
        SDL_GameControllerClose(found->second.controller);
        pads.erase(found);
    }
}

void closepads()
{
    for (auto& [id, plugged] : pads)
        SDL_GameControllerClose(plugged.controller);
    pads.clear();
    watch.reset();
    watching = false;
    started = false;
    nextlook = 0;
}

std::string padinput(const SDL_Event& event, SDL_JoystickID id)
{
    const auto found = pads.find(id);
    if (found == pads.end())
        return {};
    return padbytes(event, found->second.stick);
}

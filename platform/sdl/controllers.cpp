#include "platform/sdl/controllers.h"

#include "platform/sdl/desktop.h"

#include <SDL2/SDL.h>

#include <utility>

namespace {

// Where the kernel lists its input devices and makes their nodes.
constexpr const char* input_class = "/sys/class/input";
constexpr const char* input_nodes = "/dev/input";
// How often the watch is asked while no controller has come: a controller
// plugged in plays within this and SDL's own look at it.
constexpr bigtime_t look_period = 1000000;

// How often a controller plugged in is read.
constexpr bigtime_t pad_period = 10000;

padset& pads()
{
    return thedesktop().pads;
}

void start()
{
    padset& p = pads();
    p.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    p.watch.reset();
}

}

padset::~padset()
{
    for (auto& [id, one] : plugged)
        SDL_GameControllerClose(one.controller);
}

void watchcontrollers()
{
    padset& p = pads();
    if (std::exchange(p.watching, true))
        return;
    // The watch first, so that a controller plugged in meanwhile is not missed.
    p.watch = std::make_unique<devicewatch>(input_nodes);
    if (joystickpresent(input_class))
        start();
}

bigtime_t lookforcontrollers(bigtime_t now)
{
    padset& p = pads();
    if (!p.watching || p.started)
        return 0;
    if (now >= p.nextlook) {
        p.nextlook = now + look_period;
        if (p.watch->changed() && joystickpresent(input_class))
            start();
    }
    return p.started ? 0 : p.nextlook;
}

bigtime_t readcontrollers(bigtime_t now)
{
    padset& p = pads();
    if (!p.started)
        return p.nextread = 0;
    // The read planned is past: SDL read them as the main thread woke for it.
    if (p.nextread == 0 || now >= p.nextread)
        p.nextread = now + (p.plugged.empty() ? look_period : pad_period);
    return p.nextread;
}

void plugpad(int deviceindex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceindex);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening one already open only counted it twice.
    if (!pads().plugged.try_emplace(id, pad { controller, {} }).second)
        SDL_GameControllerClose(controller);
}

void unplugpad(SDL_JoystickID id)
{
    auto& plugged = pads().plugged;
    if (const auto found = plugged.find(id); found != plugged.end()) {
        SDL_GameControllerClose(found->second.controller);
        plugged.erase(found);
    }
}

std::string padinput(const SDL_Event& event, SDL_JoystickID id)
{
    auto& plugged = pads().plugged;
    const auto found = plugged.find(id);
    if (found == plugged.end())
        return {};
    return padbytes(event, found->second.stick);
}

#include "platform/sdl/controllers.h"

#include "platform/sdl/gamepad.h"

#include <SDL2/SDL.h>

#include <map>
#include <utility>

namespace {

// The controllers plugged in, by their instance id.
struct pad {
    SDL_GameController* controller { nullptr };
    padstick stick;
};
std::map<SDL_JoystickID, pad> pads;

}

void startcontrollers()
{
    static bool started = false;
    if (!std::exchange(started, true))
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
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
}

std::string padinput(const SDL_Event& event, SDL_JoystickID id)
{
    const auto found = pads.find(id);
    if (found == pads.end())
        return {};
    return padbytes(event, found->second.stick);
}

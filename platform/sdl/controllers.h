#pragma once

#include "platform/sdl/gamepad.h"
#include "platform/sdl/padwatch.h"
#include "platform/types.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <map>
#include <memory>
#include <string>

// The game controllers plugged in, on the main thread.

// A controller plugged in, by its instance id.
struct pad {
    SDL_GameController* controller { nullptr };
    padstick stick;
};

// What the controllers keep: those plugged in, closed when the display
// closes; whether they are watched for and SDL's controller support has
// started; the watch on the device nodes until then, and the time of its
// next look; when SDL is next to read the controllers, 0 for never.
struct padset {
    padset() = default;
    ~padset();
    padset(const padset&) = delete;
    padset& operator=(const padset&) = delete;

    std::map<SDL_JoystickID, pad> plugged;
    bool watching { false };
    bool started { false };
    std::unique_ptr<devicewatch> watch;
    bigtime_t nextlook { 0 };
    bigtime_t nextread { 0 };
};

// Starts watching for controllers, once: after the first frame is on the
// screen, so that it does not hold the frame back. SDL's controller support
// starts only once a joystick is plugged in, then or later, and stays; until
// then it costs nothing on the event pumps. Without it the keyboard still
// plays; controllers plugged in before it starts arrive as plug-in events.
void watchcontrollers();
// While no controller has come, looks whether one has once its time has
// come (every second); gives the time of the next look in steady
// microseconds, 0 when none is needed.
bigtime_t lookforcontrollers(bigtime_t now);
// SDL reads the controllers only as it reads the display: when the main
// thread next has it read them, 0 for never. Often while a controller is
// plugged in; once a second while SDL's controller support has started and
// none is, so that one plugged in again is seen.
bigtime_t readcontrollers(bigtime_t now);
void plugpad(int deviceindex);
void unplugpad(SDL_JoystickID id);
// The key bytes an event of a plugged controller delivers, or none.
std::string padinput(const SDL_Event& event, SDL_JoystickID id);

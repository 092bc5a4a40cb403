#include "platform/sdl/commands.h"

#include "platform/backend.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/settings.h"

#include <algorithm>

namespace {

// Shows the windows at the factor and keeps it, or the automatic choice
// when the factor is none, for the next run.
void takescale(BWindow* main, std::optional<int32> factor)
{
    applyscale(factor.value_or(fittingscale(main)));
    changesettings([factor](playersettings& settings) { settings.scale = factor; });
}

// The next whole scale while it fits; a window already larger than fits,
// which another display may have left, stays as it is.
int32 larger(BWindow* main)
{
    const int32 now = chosenscale(main);
    return now < fittingscale(main) ? now + 1 : now;
}

void run(windowcommand command, BWindow* main)
{
    switch (command) {
    case windowcommand::fullscreen:
        // Only the main window fills the screen; the About window keeps its size.
        askfullscreen(main);
        break;
    case windowcommand::quit:
        closewindow(main);
        break;
    case windowcommand::larger:
        takescale(main, larger(main));
        break;
    case windowcommand::smaller:
        takescale(main, std::max(chosenscale(main) - 1, 1));
        break;
    case windowcommand::automatic:
        takescale(main, std::nullopt);
        break;
    case windowcommand::none:
        break;
    }
}

}

bool runcommand(const SDL_Event& event)
{
    const windowcommand command = commandof(event);
    if (command == windowcommand::none)
        return false;
    // A held key does its command once.
    BWindow* main = mainwindow();
    if (main && sdldata(main).screen && !event.key.repeat)
        run(command, main);
    return true;
}

/*
 * Builds a game on the headless platform and plays a run on it, one pulse at a time. open prepares
 * the ranking, the platform and the application in that order before it makes the window; play
 * then lets the run player send a pulse's events through the window before that pulse is handled.
 */
#include "replay/headlessgame.h"

#include "app/zemwindow.h"
#include "game/gameview.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"
#include "platform/window.h"
#include "ranking/rankingfile.h"
#include "runs/gamestart.h"

#include <utility>

namespace {

// The run's events go to the window as the player's would, through its
// filters, each with what it asks of the application.
runhands windowhands(BWindow* window)
{
    return {
        .key = [window](const std::string& bytes) {
            headless::presskey(window, bytes);
            headless::dispatchapp();
        },
        .click = [window](BPoint where) {
            headless::click(window, where);
            headless::dispatchapp();
        },
        .expose = [window] {
            headless::redraw(window);
            headless::dispatchapp();
        },
    };
}

}

std::unique_ptr<headlessgame> headlessgame::open(runscript script)
{
    // The panel loads the ranking while it is constructed, so the recording's ranking must be held
    // before the window opens.
    if (script.header)
        holdranking(script.header->start);
    headless::enable(desktoptext);
    auto application = std::make_unique<zem>();
    BWindow* window = openwindow<zemwindow>();
    auto* view = window ? dynamic_cast<gameview*>(window->ChildAt(0)) : nullptr;
    if (!view)
        return nullptr;
    if (script.header)
        startfrom(*view, *script.header);
    // The constructor is private, out of make_unique's reach. The script is moved only here, after
    // the last use of its header.
    return std::unique_ptr<headlessgame>(new headlessgame(std::move(application), std::move(script), window, view));
}

headlessgame::headlessgame(std::unique_ptr<zem> application, runscript script, BWindow* window, gameview* view)
    : m_application(std::move(application))
    , m_window(window)
    , m_view(view)
    , m_player(std::move(script), windowhands(window))
{
}

void headlessgame::play(const std::function<bool(long pulse)>& after)
{
    // Pulses count from 1 and the last is included. The callback must hold a function, since
    // calling an empty one throws.
    for (long pulse = 1; pulse <= m_player.lastpulse(); ++pulse) {
        m_player.before(pulse);
        headless::pulse(m_window);
        headless::dispatchapp();
        if (!after(pulse))
            return;
    }
}

// The page's hook for its tests, on the page as zemtest: the game view's
// state as the replay tool prints it, a clock that the test moves on pulse
// by pulse when the page was opened with "?hold", and the run offered.
#include "app/zemwindow.h"
#include "game/gamestate.h"
#include "game/gameview.h"
#include "platform/backend.h"
#include "platform/web/pulseclock.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, installhook, (), {
    window.zemtest = {
        state: () => JSON.parse(UTF8ToString(_zemstate())),
        step: (count) => _zemstep(count),
        // The text of the run the page offers for download, or null.
        run: () => {
            const link = document.getElementById("zemrun");
            return link.hidden ? null : fetch(link.href).then((answer) => answer.text());
        },
    };
});

[[maybe_unused]] const bool installed = (installhook(), true);

}

extern "C" EMSCRIPTEN_KEEPALIVE const char* zemstate()
{
    static std::string line;
    BWindow* window = openwindow<zemwindow>();
    const auto* view = window ? dynamic_cast<const gameview*>(window->ChildAt(0)) : nullptr;
    line = view ? gamestate(pulseclock::pulses(window), *view) : "null";
    return line.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void zemstep(int count)
{
    if (BWindow* window = openwindow<zemwindow>())
        pulseclock::step(window, count);
}

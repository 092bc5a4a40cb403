#include "platform/sdl/loop.h"

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/sdl/commands.h"
#include "platform/sdl/controllers.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/events.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/present.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/signals.h"
#include "platform/sdl/wait.h"
#include "platform/sdl/windowthread.h"

#include <SDL2/SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// How long after a pulse's deadline the main thread copies its frame to the
// screen: the pulse has run by then; one still running is waited for, and
// one not yet begun wakes the main thread itself once it has drawn.
constexpr bigtime_t copy_delay = 2000;

void postkey(BWindow* window, std::string bytes)
{
    if (window && !bytes.empty())
        sdldata(window).hooks.post({ msgkind::key, std::move(bytes), {} });
}

void click(BWindow* window, int x, int y)
{
    const auto& s = windowaccess::of(window);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sdldata(window).screen, &w, &h);
    if (const auto where = contentpoint(fitcontent(w, h, s.width(), s.height()), x, y))
        sdldata(window).hooks.post({ msgkind::click, {}, *where });
}

// The window with the keyboard focus, or the main window when none has it.
BWindow* focuswindow()
{
    if (SDL_Window* focused = SDL_GetKeyboardFocus())
        if (BWindow* window = windowofsdl(SDL_GetWindowID(focused)))
            return window;
    return mainwindow();
}

void keyevent(const SDL_Event& event, Uint32 windowid)
{
    if (runcommand(event))
        return;
    postkey(windowofsdl(windowid), thedesktop().keys.bytes(event));
}

void windowevent(const SDL_WindowEvent& event)
{
    BWindow* window = windowofsdl(event.windowID);
    if (!window)
        return;
    noteframe(window);
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        closewindow(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        sdldata(window).hooks.post({ msgkind::activate, {}, {}, event.event == SDL_WINDOWEVENT_FOCUS_GAINED });
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        fitstore(window);
        blit(window, true);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        blit(window, true);
        break;
    default:
        break;
    }
}

// One of our own events; false when the application has quit.
bool handleours(ourevent kind, Sint32 code)
{
    if (kind == ev_app)
        return answerapp(static_cast<uint32>(code));
    BWindow* window = windowbyserial(static_cast<uint32>(code));
    if (!window)
        return true;
    switch (kind) {
    case ev_create:
        openatscale(window);
        sdldata(window).hooks.start(window);
        break;
    case ev_limits:
        applylimits(window);
        break;
    case ev_icon:
        applyicon(window);
        break;
    case ev_title:
        applytitle(window);
        break;
    case ev_present:
        sdldata(window).presentpending = false;
        sdldata(window).followpulses = true;
        blit(window, false);
        watchcontrollers();
        break;
    case ev_fullscreen:
        answerfullscreen(window);
        break;
    default:
        break;
    }
    return true;
}

// Handles one event of the main thread; false when the application has quit.
bool handle(const SDL_Event& event)
{
    if (const ourevent kind = ourkind(event); kind != ev_count)
        return handleours(kind, event.user.code);
    switch (event.type) {
    case SDL_QUIT:
        return answerapp(B_QUIT_REQUESTED);
    case SDL_WINDOWEVENT:
        windowevent(event.window);
        return true;
    case SDL_KEYDOWN:
        keyevent(event, event.key.windowID);
        return true;
    case SDL_TEXTINPUT:
        keyevent(event, event.text.windowID);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        plugpad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        unplugpad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        postkey(focuswindow(), padinput(event, event.cbutton.which));
        return true;
    case SDL_CONTROLLERAXISMOTION:
        postkey(focuswindow(), padinput(event, event.caxis.which));
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (BWindow* window = windowofsdl(event.button.windowID))
            click(window, event.button.x, event.button.y);
        return true;
    default:
        return true;
    }
}

// Plans to copy the frame of each window's next pulse that the main thread
// follows; the time the first of them is due, 0 for none.
bigtime_t plancopies(const std::vector<BWindow*>& windows)
{
    bigtime_t first = 0;
    for (BWindow* window : windows) {
        sdlwindow& d = sdldata(window);
        bigtime_t due = d.hooks.planned();
        if (due == 0 && d.followpulses) {
            due = d.hooks.nextpulse();
            // A pulse already copied for, running late, wakes the main thread itself.
            if (due <= d.hooks.copied())
                due = 0;
            d.hooks.plancopy(due);
        }
        if (due != 0 && (first == 0 || due < first))
            first = due;
    }
    return first == 0 ? 0 : first + copy_delay;
}

// Copies the frames of the pulses planned that are due by now.
void copypulses(const std::vector<BWindow*>& windows, bigtime_t now)
{
    for (BWindow* window : windows) {
        sdlwindow& d = sdldata(window);
        const bigtime_t due = d.hooks.planned();
        if (due == 0 || now < due + copy_delay)
            continue;
        d.hooks.plancopy(0);
        // A pulse that drew nothing, as on the title, lets the main thread sleep until one does.
        if (!copypulse(window, due))
            d.followpulses = false;
    }
}

// When the main thread next wakes, unless an event comes first, and why:
// the first of a pulse's frame to copy, the look whether a controller was
// plugged in, and SDL's read of the controllers plugged in; never, when
// none of these is to come.
wake nextwake(const std::vector<BWindow*>& windows, bigtime_t now)
{
    wake next;
    const auto consider = [&next](bigtime_t at, wakereason why) {
        if (at != 0 && (next.at == 0 || at < next.at))
            next = { at, why };
    };
    consider(plancopies(windows), wakereason::copy);
    consider(lookforcontrollers(now), wakereason::lookforcontrollers);
    consider(readcontrollers(now), wakereason::readcontrollers);
    return next;
}

}

void runloop()
{
    loopanswers();
    SDL_Event event;
    // The open windows, taken once a pass, after its event: an event may
    // open or close one, and nothing else does until the next.
    std::vector<BWindow*> windows = openwindows();
    for (;;) {
        const wake next = nextwake(windows, steadynow());
        const int got = waitevent(event, next);
        if (next.at == 0 && got == 0)
            return;
        if (got == 1 && !handle(event))
            return;
        windows = openwindows();
        copypulses(windows, steadynow());
    }
}

#include "platform/sdl/loop.h"

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/sdl/commands.h"
#include "platform/sdl/controllers.h"
#include "platform/sdl/events.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/present.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/signals.h"

#include <SDL2/SDL.h>

#include <string>
#include <utility>

namespace {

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
    const std::vector<BWindow*> windows = openwindows();
    return windows.empty() ? nullptr : windows.front();
}

void keyevent(const SDL_Event& event, Uint32 windowid)
{
    if (runcommand(event))
        return;
    postkey(windowofsdl(windowid), keybytes(event));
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
        fitscale(window);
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
        openscreen(window);
        sdldata(window).hooks.start(window);
        break;
    case ev_limits:
        applylimits(window);
        break;
    case ev_icon:
        applyicon(window);
        break;
    case ev_present:
        sdldata(window).presentpending = false;
        blit(window, false);
        startcontrollers();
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

}

void runloop()
{
    loopanswers();
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (!handle(event))
            return;
}

// The desktop back end: SDL on the main thread, which runs the application's
// loop and owns the screen windows, and one thread per window for its hooks.

#include "platform/backend.h"

#include "platform/sdl/display.h"
#include "platform/sdl/events.h"
#include "platform/sdl/loop.h"
#include "platform/sdl/present.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/sdl/text.h"

#include <utility>

namespace {

// The main thread does what only it may do with the window when it gets the event.
void tellmain(ourevent kind, BWindow* window)
{
    push(kind, static_cast<Sint32>(windowaccess::of(window).serial));
}

void postapp(uint32 what)
{
    push(ev_app, static_cast<Sint32>(what));
}

std::unique_ptr<windowdata> create(BWindow*)
{
    return std::make_unique<sdlwindow>();
}

void show(BWindow* window)
{
    tellmain(ev_create, window);
}

void setlimits(BWindow* window)
{
    tellmain(ev_limits, window);
}

void seticon(BWindow* window)
{
    tellmain(ev_icon, window);
}

void settitle(BWindow* window)
{
    tellmain(ev_title, window);
}

void setpulse(BWindow* window, bigtime_t period)
{
    sdldata(window).hooks.setpulse(period);
}

void post(BWindow* window, windowmsg msg)
{
    sdldata(window).hooks.post(std::move(msg));
}

bool waitmore(BWindow* window)
{
    return sdldata(window).hooks.waitmore();
}

bool close(BWindow* window)
{
    windowthread& hooks = sdldata(window).hooks;
    // A window never shown has no thread: it is asked right here.
    if (!hooks.running())
        return askquit(window);
    if (!hooks.askquit())
        return false;
    closescreen(window);
    return true;
}

void destroy(BWindow* window)
{
    windowthread& hooks = sdldata(window).hooks;
    if (!hooks.running())
        return;
    // A window deleting itself on its own thread leaves its thread to end on its own.
    const bool own = hooks.onthread();
    hooks.stop();
    if (!own)
        closescreen(window);
}

constexpr backend desktop {
    .start = startdisplay,
    .run = runloop,
    .postapp = postapp,
    .finish = finishdisplay,
    .create = create,
    .show = show,
    .setlimits = setlimits,
    .seticon = seticon,
    .settitle = settitle,
    .setpulse = setpulse,
    .post = post,
    .present = presentdrawn,
    .close = close,
    .waitmore = waitmore,
    .destroy = destroy,
    .text = desktoptext,
};

}

const backend& nativebackend()
{
    return desktop;
}

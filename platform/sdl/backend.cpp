// The desktop back end: SDL on the main thread, which runs the application's
// loop and owns the screen windows, and one thread per window for its hooks.
// What it keeps while the display is open is one object (desktop.h).
//
// Its threads:
//   - the main thread (loop.cpp): opens and closes the display, waits for
//     and handles the events, opens, sizes and closes the screen windows,
//     and copies each window's content to its screen window;
//   - one thread per window shown (windowthread.h): the window's hooks, one
//     message at a time, and its pulses between them;
//   - the signals' thread (signals.cpp): turns a quit signal into a quit
//     request, and ends the program when the loop has not ended soon after;
//   - the display's loss (display.cpp): ends the program once the windows
//     took longer than the grace of a loss to close.
// SDL's own threads, if any, take none of zem's locks. The faces are looked
// up in a process of their own while the display opens.
//
// The locks, in the order a thread takes them (platform/lockorder.h), the
// earliest first: a thread holding one takes only later ones.
//   1. a window's content (contentlock.h): its thread holds it while a
//      message draws; the main thread while it copies the changed pixels
//      out, and never while it writes to the display or waits for a
//      window's thread;
//   2. the ending's work (platform/ending.h): a run's recording, from the
//      hooks, and an end at once;
//   3. the open windows (platform/window.cpp);
//   4. a window's state that other threads reach (platform/windowstate.h);
//   5. a window's messages and pulse (windowthread.h), by whoever posts;
//   6. the desktop's state (desktop.h), by a thread other than the main
//      one while it queues an event of ours, so that the state does not
//      go meanwhile;
//   7. the faces (text.cpp), by the hooks that measure and draw text.
// SDL's event queue and the display library take their own locks only
// within their calls, last of all. A Debug build, and the thread
// sanitizer's, ends the program on a lock taken out of this order and on a
// write to the display holding a window's content.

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

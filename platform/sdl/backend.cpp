// The desktop back end: SDL on the main thread, which runs the application's
// loop and owns the screen windows, and one thread per window for its hooks.
// What it keeps while the display is open is one object (desktop.h).
//
// Its threads:
//   - the main thread (loop.cpp): opens and closes the display, waits for
//     and handles the events, opens, sizes and closes the screen windows,
//     copies each window's content to its screen window through SDL, and,
//     on zem's own connection, when a screen window shows again or changes
//     size;
//   - one thread per window shown (windowthread.h): the window's hooks, one
//     message at a time, and its pulses between them; after each, on zem's
//     own connection (xput.h), it sends what the message drew, so that a
//     pulse wakes this thread alone;
//   - the signals' thread (signals.cpp): turns a quit signal into a quit
//     request, and ends the program when the loop has not ended soon after;
//   - the display's loss (display.cpp): ends the program once the windows
//     took longer than the grace of a loss to close.
// SDL's own threads, if any, take none of zem's locks. The faces are looked
// up in a process of their own while the display opens.
//
// The locks, in the order a thread takes them (platform/lockorder.h), the
// earliest first: a thread holding one takes only later ones.
//   1. the sending on zem's own connection (xput.h): whoever sends a frame
//      holds it from the copy out of the content to the writing, so that
//      frames reach the display in the order they were copied; the main
//      thread also while it sets what the window's thread sends at; never
//      while it waits for a window's thread, nor within a call of the
//      display library;
//   2. a window's content (contentlock.h): its thread holds it while a
//      message draws; whoever copies the changed pixels out while it does,
//      and never while it writes to the display or waits for a window's
//      thread;
//   3. the ending's work (platform/ending.h): a run's recording, from the
//      hooks, and an end at once;
//   4. the open windows (platform/window.cpp);
//   5. a window's state that other threads reach (platform/windowstate.h);
//   6. a window's messages and pulse (windowthread.h), by whoever posts;
//   7. the desktop's state (desktop.h), by a thread other than the main
//      one while it queues an event of ours, so that the state does not
//      go meanwhile;
//   8. the faces (text.cpp), by the hooks that measure and draw text.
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

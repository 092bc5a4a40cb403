// The browser back end: every window a panel of the page with a canvas, the
// pulse from the browser's timer, keys and clicks from the page's events,
// swipes, the on-screen pad, game controllers and a phone's keyboard, files
// handed over and offered below the main window, a watch's bar there, and every window's hooks
// on the page's one thread, one message at a time, in the order posted.
#include "platform/backend.h"

#include "platform/web/controllers.h"
#include "platform/web/focus.h"
#include "platform/web/hallpanel.h"
#include "platform/web/heapcopy.h"
#include "platform/web/input.h"
#include "platform/web/layout.h"
#include "platform/web/namefield.h"
#include "platform/web/onscreenpad.h"
#include "platform/web/page.h"
#include "platform/web/present.h"
#include "platform/web/pulseclock.h"
#include "platform/web/runfiles.h"
#include "platform/web/swipes.h"
#include "platform/web/tasks.h"
#include "platform/web/text.h"
#include "platform/web/watchbar.h"
#include "platform/web/webwindow.h"

#include <emscripten/emscripten.h>

namespace {

void start()
{
    heapcopy::start();
    input::start();
    swipes::start();
    onscreenpad::start();
    controllers::start();
    namefield::start();
    focus::start();
    layout::start();
    if (page::clockheld())
        pulseclock::hold();
}

// The browser runs the page's loop: the program's own ends here and leaves
// the page to the events; every window stays as it is.
void run()
{
    emscripten_exit_with_live_runtime();
}

void postapp(uint32 what)
{
    tasks::later([what] { answerapp(what); });
}

std::unique_ptr<windowdata> create(BWindow*)
{
    return std::make_unique<webwindow>();
}

// The page's first window is its main window, which closes with the page;
// the others have a close box.
bool firstpanel()
{
    for (BWindow* window : openwindows())
        if (webdata(window).open)
            return false;
    return true;
}

void show(BWindow* window)
{
    webwindow& data = webdata(window);
    const BBitmap& content = window->content();
    data.closable = !firstpanel();
    page::open(windowaccess::of(window).serial, window->Title(), content.width(), content.height(), data.closable);
    data.open = true;
    input::listen(window, data.closable);
    layout::arrange();
}

void post(BWindow* window, windowmsg msg)
{
    const uint32 serial = windowaccess::of(window).serial;
    tasks::later([serial, msg = std::move(msg)] {
        if (BWindow* target = windowbyserial(serial))
            deliver(target, msg);
    });
}

// One thread: the window is asked right away, and has no other message under way.
bool close(BWindow* window)
{
    return askquit(window);
}

void destroy(BWindow* window)
{
    webwindow& data = webdata(window);
    pulseclock::stop(window);
    if (!data.open)
        return;
    input::forget(window, data.closable);
    page::close(windowaccess::of(window).serial);
    data.open = false;
}

// The main window stops its pulse while its game is paused, and starts it
// again when the game goes on: the pad offers the way to the title meanwhile.
void setpulse(BWindow* window, bigtime_t period)
{
    pulseclock::setpulse(window, period);
    if (!webdata(window).closable)
        onscreenpad::offertitle(period == 0);
}

// Nothing to finish and no limits to set: the page stays as it is when the
// program is done with it, and a panel keeps its window's size.
constexpr backend browser {
    .start = start,
    .run = run,
    .postapp = postapp,
    .create = create,
    .show = show,
    .seticon = showicon,
    .setpulse = setpulse,
    .post = post,
    .present = presentdrawn,
    .close = close,
    .destroy = destroy,
    .textentry = namefield::textentry,
    .tell = page::tell,
    .acceptfiles = runfiles::accept,
    .offerfile = runfiles::offer,
    .offername = hallpanel::offername,
    .keybuttons = watchbar::keybuttons,
    .showplace = watchbar::showplace,
    .text = { measuretext, rendertext },
};

}

const backend& nativebackend()
{
    return browser;
}

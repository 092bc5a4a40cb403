#include "platform/headless/headless.h"

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

// The messages posted to the application and not yet answered.
std::mutex queuelock;
std::vector<uint32> posted;
bool finished { false };

void reset()
{
    std::lock_guard guard(queuelock);
    posted.clear();
    finished = false;
}

void postapp(uint32 what)
{
    std::lock_guard guard(queuelock);
    posted.push_back(what);
}

std::vector<uint32> take()
{
    std::lock_guard guard(queuelock);
    return std::exchange(posted, {});
}

bool pending()
{
    std::lock_guard guard(queuelock);
    return !posted.empty();
}

bool quit()
{
    std::lock_guard guard(queuelock);
    return finished;
}

void markquit()
{
    std::lock_guard guard(queuelock);
    finished = true;
}

void run()
{
    while (pending() && headless::dispatchapp()) { }
}

void post(BWindow* window, windowmsg msg)
{
    deliver(window, msg);
}

}

// No screen: windows keep no data of the back end's, nothing is shown or
// presented (the caller reads the content itself), and the caller delivers
// the pulses. The table is made once, with the text of the first call: the
// back end is chosen once, and another text would be another back end.
void headless::enable(textops text)
{
    static const backend offscreen {
        .start = reset,
        .run = run,
        .postapp = postapp,
        .finish = reset,
        .post = post,
        .close = askquit,
        .text = text,
    };
    if (text != offscreen.text) {
        std::fputs("zem: the headless back end was chosen again with another text; a program draws with the text it chose first\n", stderr);
        std::abort();
    }
    choosebackend(offscreen);
}

std::vector<BWindow*> headless::windows()
{
    return openwindows();
}

BWindow* headless::findwindow(const std::string& title)
{
    for (BWindow* window : openwindows())
        if (title == window->Title())
            return window;
    return nullptr;
}

void headless::presskey(BWindow* window, const std::string& bytes)
{
    deliver(window, { msgkind::key, bytes, {} });
}

void headless::click(BWindow* window, BPoint where)
{
    deliver(window, { msgkind::click, {}, where });
}

void headless::pulse(BWindow* window)
{
    deliver(window, { msgkind::pulse, {}, {} });
}

void headless::redraw(BWindow* window)
{
    deliver(window, { msgkind::redraw, {}, {} });
}

void headless::activate(BWindow* window, bool active)
{
    deliver(window, { msgkind::activate, {}, {}, active });
}

void headless::close(BWindow* window)
{
    closewindow(window);
}

bool headless::dispatchapp()
{
    if (!be_app || quit())
        return false;
    for (uint32 what : take()) {
        if (!answerapp(what)) {
            markquit();
            return false;
        }
    }
    return true;
}

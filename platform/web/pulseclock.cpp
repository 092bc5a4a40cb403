#include "platform/web/pulseclock.h"

#include "platform/backend.h"
#include "platform/web/tasks.h"
#include "platform/web/webwindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

namespace {

bool held { false };
bool hidden { false };

bigtime_t now()
{
    return static_cast<bigtime_t>(emscripten_get_now() * 1000);
}

void pulseonce(BWindow* window)
{
    // Messages first, as on the desktop: a key pressed before the pulse is seen by it.
    tasks::runpending();
    ++webdata(window).pulses;
    deliver(window, windowmsg { msgkind::pulse, {}, {} });
}

void schedule(BWindow* window);

// A late timer catches up with the pulses due, as the desktop's window
// thread does; the pulse schedule starts afresh after a long stall.
void fired(void* tag)
{
    BWindow* window = windowoftag(tag);
    if (!window)
        return;
    webdata(window).timeout = 0;
    // A pulse may close the window.
    while (windowoftag(tag) == window && webdata(window).pulse.take(now()))
        pulseonce(window);
    if (windowoftag(tag) == window)
        schedule(window);
}

void schedule(BWindow* window)
{
    webwindow& data = webdata(window);
    if (data.timeout || held || hidden || !data.pulse.running())
        return;
    const double wait = static_cast<double>(data.pulse.deadline() - now()) / 1000;
    data.timeout = emscripten_set_timeout(fired, wait > 0 ? wait : 0, serialtag(window));
}

}

void pulseclock::setpulse(BWindow* window, bigtime_t period)
{
    stop(window);
    webdata(window).pulse.setperiod(period, now());
    schedule(window);
}

void pulseclock::stop(BWindow* window)
{
    webwindow& data = webdata(window);
    if (data.timeout)
        emscripten_clear_timeout(data.timeout);
    data.timeout = 0;
}

void pulseclock::suspend(bool hide)
{
    if (hide == hidden)
        return;
    hidden = hide;
    for (BWindow* window : openwindows()) {
        stop(window);
        pulsetimer& pulse = webdata(window).pulse;
        if (!hidden && pulse.running()) {
            pulse.setperiod(pulse.period(), now());
            schedule(window);
        }
    }
}

void pulseclock::hold()
{
    held = true;
    for (BWindow* window : openwindows())
        stop(window);
}

void pulseclock::step(BWindow* window, long count)
{
    for (long i = 0; i < count && webdata(window).pulse.running(); ++i)
        pulseonce(window);
}

long pulseclock::pulses(BWindow* window)
{
    return webdata(window).pulses;
}

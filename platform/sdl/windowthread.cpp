#include "platform/sdl/windowthread.h"

#include "platform/sdl/present.h"

#include <algorithm>
#include <chrono>
#include <utility>

bigtime_t steadynow()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void windowthread::start(BWindow* window)
{
    m_thread = std::thread(&windowthread::loop, this, window);
}

void windowthread::push(entry e)
{
    std::lock_guard guard(m_lock);
    m_queue.push_back(std::move(e));
    m_wake.notify_one();
}

void windowthread::post(windowmsg msg)
{
    push({ job::message, std::move(msg), nullptr });
}

void windowthread::setpulse(bigtime_t period)
{
    std::lock_guard guard(m_lock);
    m_pulse.setperiod(period, steadynow());
    m_wake.notify_one();
}

bool windowthread::askquit()
{
    // The thread may be waiting for the content to draw its next message, or
    // for the send lock to send what its last one drew.
    holdsnone(lockrank::sending, "a wait for a window's answer");
    holdsnone(lockrank::content, "a wait for a window's answer");
    std::promise<bool> answer;
    std::future<bool> agreed = answer.get_future();
    push({ job::quit, {}, &answer });
    if (!agreed.get())
        return false;
    m_thread.join();
    return true;
}

void windowthread::stop()
{
    // A thread cannot join itself, so it is detached here and no stop entry is queued.
    if (onthread()) {
        m_thread.detach();
        return;
    }
    push({ job::stop, {}, nullptr });
    m_thread.join();
}

bool windowthread::waitmore()
{
    // The message draws nothing meanwhile, and the main thread, which may be
    // waiting to put the content on the screen, is let in.
    m_drawing.unlock();
    // Taken again before returning, because the guard in loop releases the lock when the message
    // ends.
    m_drawing.lockafterturns();
    std::lock_guard guard(m_lock);
    return std::none_of(m_queue.begin(), m_queue.end(), [](const entry& e) { return e.what != job::message; });
}

windowthread::entry windowthread::next()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        // Messages first: the show must precede the first pulse, and input is sparse.
        if (!m_queue.empty()) {
            entry e = std::move(m_queue.front());
            m_queue.pop_front();
            return e;
        }
        // The deadline is read before take, so the entry carries the time this pulse was due,
        // which maincomes compares with the planned one.
        if (const bigtime_t due = m_pulse.deadline(); m_pulse.take(steadynow()))
            return { job::message, { msgkind::pulse, {}, {} }, nullptr, due };
        if (m_pulse.running())
            m_wake.wait_until(guard, std::chrono::steady_clock::time_point(std::chrono::microseconds(m_pulse.deadline())));
        else
            m_wake.wait(guard);
    }
}

void windowthread::loop(BWindow* window)
{
    for (;;) {
        const entry e = next();
        if (e.what == job::stop)
            return;
        if (e.what == job::quit) {
            const bool agreed = ::askquit(window);
            e.answer->set_value(agreed);
            if (agreed)
                return;
            continue;
        }
        {
            m_drawing.lockafterturns();
            std::lock_guard guard(m_drawing, std::adopt_lock);
            m_running = e.due;
            deliver(window, e.msg);
            m_running = 0;
        }
        senddrawn(window);
    }
}

bigtime_t windowthread::nextpulse()
{
    std::lock_guard guard(m_lock);
    return m_pulse.running() ? m_pulse.deadline() : 0;
}

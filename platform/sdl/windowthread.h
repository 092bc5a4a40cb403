#pragma once

#include "platform/backend.h"
#include "platform/lockorder.h"
#include "platform/pulse.h"
#include "platform/sdl/contentlock.h"
#include "platform/types.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

class BWindow;

// The steady clock the pulses run on, in microseconds.
bigtime_t steadynow();

// A window's own thread: it runs the window's hooks one message at a time,
// in the order posted, and its pulses on their deadlines between them;
// after each, on zem's own connection, it sends what the message drew.
class windowthread final {
public:
    // Starts the thread; messages posted before wait for it.
    void start(BWindow* window);
    bool running() const { return m_thread.joinable(); }
    // Any thread.
    void post(windowmsg msg);
    void setpulse(bigtime_t period);
    // Asks the window's QuitRequested on its thread and waits for the answer;
    // on true the thread has ended.
    bool askquit();
    // Ends the thread after the message it is running, or, called on the
    // thread itself, lets it end on its own.
    void stop();
    bool onthread() const { return m_thread.get_id() == std::this_thread::get_id(); }
    // On the thread, from a message that waits or runs long, between its
    // steps: lets a copy to the screen that waits take the content; false
    // when a request to close or to stop waits for the message to end.
    bool waitmore();

    // Held by the thread while a message draws into the window's content, and
    // by whoever copies the content to the screen, so the screen gets the
    // content between two messages, or between two steps of a long one.
    contentlock& drawing() { return m_drawing; }

    // Through SDL, a pulse's frame goes to the screen without an event for
    // the main thread: the main thread, which knows when the pulse is due,
    // comes by soon after it and copies what it drew. Its plan: the deadline of the
    // next pulse whose frame it will copy, 0 when none.
    bigtime_t nextpulse();
    void plancopy(bigtime_t due) { m_planned = due; }
    bigtime_t planned() const { return m_planned; }
    bigtime_t copied() const { return m_copied; }
    // The main thread, holding drawing(): it copies the frames of the pulses
    // due up to this deadline now.
    void copying(bigtime_t due) { m_copied = due; }
    // The thread, holding drawing(): whether the main thread will come by for
    // what the message running drew, so that it need not be woken.
    bool maincomes() const { return m_running != 0 && m_planned == m_running && m_copied < m_running; }

private:
    enum class job { message, quit, stop };
    struct entry {
        job what { job::stop };
        windowmsg msg;
        std::promise<bool>* answer { nullptr };  // quit: did the window agree
        bigtime_t due { 0 };                     // a pulse: its deadline
    };

    void push(entry e);
    // The next message, or a pulse when one is due first.
    entry next();
    void loop(BWindow* window);

    orderedmutex<lockrank::messages> m_lock;  // guards the queue and the pulse
    std::condition_variable_any m_wake;
    std::deque<entry> m_queue;
    pulsetimer m_pulse;
    std::thread m_thread;
    contentlock m_drawing;
    std::atomic<bigtime_t> m_planned { 0 };
    std::atomic<bigtime_t> m_copied { 0 };
    bigtime_t m_running { 0 };  // the deadline of the pulse running, 0 for another message; guarded by m_drawing
};

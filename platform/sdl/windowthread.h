#pragma once

#include "platform/backend.h"
#include "platform/pulse.h"
#include "platform/types.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

class BWindow;

// A window's own thread: it runs the window's hooks one message at a time,
// in the order posted, and its pulses on their deadlines between them.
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

    // Held by the thread while a message draws into the window's content, and
    // by whoever copies the content to the screen, so the screen only ever
    // gets finished frames.
    std::mutex& drawing() { return m_drawing; }

private:
    enum class job { message, quit, stop };
    struct entry {
        job what { job::stop };
        windowmsg msg;
        std::promise<bool>* answer { nullptr };  // quit: did the window agree
    };

    void push(entry e);
    // The next message, or a pulse when one is due first.
    entry next();
    void loop(BWindow* window);

    std::mutex m_lock;  // guards the queue and the pulse
    std::condition_variable m_wake;
    std::deque<entry> m_queue;
    pulsetimer m_pulse;
    std::thread m_thread;
    std::mutex m_drawing;
};

#pragma once

#include "platform/lockorder.h"

#include <atomic>
#include <mutex>

// The lock of a window's content, held by the window's thread while a
// message draws into it and by whichever thread copies the content to the
// screen: the main thread, or on zem's own connection the window's thread
// itself once the message is over. A copy by the main thread takes its turn
// before the window's thread draws again: however closely the messages
// follow one another (a watched run's long pulses, back to back), the main
// thread gets the content between two of them and goes back to its events.
class contentlock final {
public:
    // A copy to the screen: waits for the message being drawn, at most.
    void lock();
    void unlock()
    {
        releasedlock(lockrank::content);
        m_mutex.unlock();
    }
    // The window's thread, before a message draws: lets a copy that waits go first.
    void lockafterturns();

private:
    std::mutex m_mutex;
    std::atomic<int> m_waiting { 0 };  // copies waiting for the lock
};

/*
 * Counts callers waiting in lock(), so that lockafterturns() sleeps until none waits before taking
 * the mutex.
 */
#include "platform/sdl/contentlock.h"

void contentlock::lock()
{
    ++m_waiting;
    m_mutex.lock();
    --m_waiting;
    m_waiting.notify_all();
}

void contentlock::lockafterturns()
{
    for (int waiting = m_waiting.load(); waiting > 0; waiting = m_waiting.load())
        m_waiting.wait(waiting);
    m_mutex.lock();
}

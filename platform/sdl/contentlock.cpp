/*
 * Counts waiting copies so that the drawing thread can yield to them.
 */
#include "platform/sdl/contentlock.h"

void contentlock::lock()
{
    takinglock(lockrank::content, false);
    ++m_waiting;
    m_mutex.lock();
    --m_waiting;
    m_waiting.notify_all();
    tooklock(lockrank::content);
}

void contentlock::lockafterturns()
{
    takinglock(lockrank::content, false);
    // With two copies waiting, a wake may find 1 left and sleeps again.
    for (int waiting = m_waiting.load(); waiting > 0; waiting = m_waiting.load())
        m_waiting.wait(waiting);
    m_mutex.lock();
    tooklock(lockrank::content);
}

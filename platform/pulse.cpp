#include "platform/pulse.h"

namespace {

// After a stall longer than this many periods (a suspended machine), the
// schedule starts afresh instead of firing the missed pulses in a burst.
constexpr bigtime_t max_backlog = 10;

}

void pulsetimer::setperiod(bigtime_t period, bigtime_t now)
{
    m_period = period > 0 ? period : 0;
    m_deadline = now + m_period;
}

bool pulsetimer::take(bigtime_t now)
{
    if (!running() || now < m_deadline)
        return false;
    m_deadline += m_period;
    if (now - m_deadline >= max_backlog * m_period)
        m_deadline = now + m_period;
    return true;
}

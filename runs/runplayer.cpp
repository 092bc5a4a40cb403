/*
 * Hands a run's events to the game's callbacks pulse by pulse, through a cursor that moves forward
 * until rewind resets it.
 */
#include "runs/runplayer.h"

#include <utility>

runplayer::runplayer(runscript run, runhands hands)
    : m_run(std::move(run))
    , m_hands(std::move(hands))
{
}

bool runplayer::before(long pulse)
{
    const std::vector<runevent>& events = m_run.events;
    // Only an exact pulse matches: an event at 5 still waiting when before(6) comes would block
    // every later one.
    for (; m_next < events.size() && events[m_next].pulse == pulse; ++m_next) {
        // Stopping here leaves m_next on the waiting event, so another call for this pulse resumes
        // there.
        if (m_hands.more && !m_hands.more())
            return false;
        const runevent& e = events[m_next];
        switch (e.what) {
        case runevent::kind::key:
            m_hands.key(e.bytes);
            break;
        case runevent::kind::click:
            m_hands.click(e.where);
            break;
        case runevent::kind::expose:
            m_hands.expose();
            break;
        }
    }
    return true;
}

bool runplayer::over(long pulse) const
{
    // With no end line and a last event at pulse 40, this turns true at 41.
    return pulse >= lastpulse();
}

long runplayer::lastpulse() const
{
    return m_run.lastpulse();
}

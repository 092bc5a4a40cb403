#pragma once

#include "platform/types.h"

// The pulse schedule of one window: deadlines on a fixed grid from the moment
// the rate was set, so a slow handler delays one pulse but never shifts the
// ones after it. Time is passed in, so the schedule runs on any clock.
class pulsetimer final {
public:
    // A period of 0 stops the pulse.
    void setperiod(bigtime_t period, bigtime_t now);
    bigtime_t period() const { return m_period; }
    bool running() const { return m_period > 0; }
    // The time of the next pulse; only meaningful while running.
    bigtime_t deadline() const { return m_deadline; }
    // True when a pulse is due at now; it then moves the deadline on by one period.
    bool take(bigtime_t now);

private:
    bigtime_t m_period { 0 };
    bigtime_t m_deadline { 0 };
};

#pragma once

#include "platform/types.h"

class BWindow;

// The windows' pulses from the browser's timer, each on deadlines counted
// from the moment its rate was set, so a late timer delays one pulse and
// never the ones after it.
namespace pulseclock {

void setpulse(BWindow* window, bigtime_t period);
void stop(BWindow* window);

// While the page is hidden no window has a pulse; when it shows again every
// schedule starts afresh from that moment, so the pulses due meanwhile never
// run in a burst.
void suspend(bool hidden);

// For the page's tests: the clock stands still from the start, and the test
// moves the window on by whole pulses.
void hold();
void step(BWindow* window, long count);
// The pulses the window has had.
long pulses(BWindow* window);

}

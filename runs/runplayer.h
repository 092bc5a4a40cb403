#pragma once

#include "runs/runscript.h"

#include <cstddef>
#include <functional>
#include <string>

// What a played run's events do to the game: a key press delivering these
// bytes, a mouse press at a point of the content, every view drawn again.
// Where it is given, more is asked before each event: false stops the
// pulse's events there.
struct runhands {
    std::function<void(const std::string& bytes)> key;
    std::function<void(BPoint where)> click;
    std::function<void()> expose;
    std::function<bool()> more {};
};

// Plays a run again, in place of the player's input: before each pulse it
// hands the events the run holds before that pulse to the game, in their order,
// and it says when the run's last pulse has come.
class runplayer final {
public:
    runplayer(runscript run, runhands hands);

    // Hands on the events before this pulse; pulses come from 1 up. False
    // when the hands stopped them before they were all handed on.
    bool before(long pulse);
    // Whether this pulse is the run's last, or past it.
    bool over(long pulse) const;
    long lastpulse() const;
    // The run from its first pulse again, for a game started afresh.
    void rewind() { m_next = 0; }
    const runscript& run() const { return m_run; }

private:
    runscript m_run;
    runhands m_hands;
    std::size_t m_next { 0 };  // the next event to hand on
};

#pragma once

#include "platform/types.h"

#include <array>

// The game's random numbers, drawn by the monsters' roaming and the name
// entry's cursor and by nothing else: the sequence that the C library's
// random() gives on the desktop when it is never seeded, so every run plays
// as it always has, recordings included, in the window and in the page.
// The game owns it, so no other code in the process moves it on.
class randomsequence final {
public:
    randomsequence();

    // The next number, from 0 to 2^31 - 1.
    int32 next();
    // The numbers drawn so far: where the sequence stands.
    long drawn() const { return m_drawn; }

private:
    uint32 step();

    // An additive feedback generator, r[i] = r[i - 31] + r[i - 3]: the ring
    // holds the last 31 values, the slot at m_index the oldest.
    static constexpr int lag_long = 31;
    static constexpr int lag_short = 3;
    std::array<uint32, lag_long> m_ring {};
    int m_index { 0 };
    long m_drawn { 0 };
};

#include "platform/randomsequence.h"

namespace {

// The first 31 values come from the minimal standard generator started at 1;
// the values of the first ten turns of the ring are passed over.
constexpr int64 seed_multiplier = 16807;
constexpr int64 seed_modulus = 2147483647;
constexpr int passed_over = 310;

}

randomsequence::randomsequence()
{
    m_ring[0] = 1;
    for (int i = 1; i < lag_long; ++i)
        m_ring[i] = static_cast<uint32>(seed_multiplier * m_ring[i - 1] % seed_modulus);
    // r[31] to r[33] repeat r[0] to r[2]: the three oldest slots hold them as they are.
    m_index = lag_short;
    for (int i = 0; i < passed_over; ++i)
        step();
}

int32 randomsequence::next()
{
    ++m_drawn;
    return static_cast<int32>(step() >> 1);
}

uint32 randomsequence::step()
{
    const int shortlag = (m_index + lag_long - lag_short) % lag_long;
    const uint32 value = m_ring[m_index] + m_ring[shortlag];
    m_ring[m_index] = value;
    m_index = (m_index + 1) % lag_long;
    return value;
}

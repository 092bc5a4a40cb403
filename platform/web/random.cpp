// The C library's random() as the desktop's C library computes it, never
// seeded: the monsters' roaming and the name entry's cursor draw from it, so
// with the same numbers the page plays the same game as the desktop, pulse
// for pulse. The browser's C library computes another sequence.
#include "platform/randomstate.h"
#include "platform/types.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// An additive lagged-Fibonacci generator, r[i] = r[i - 31] + r[i - 3],
// seeded with 1 through the minimal standard generator, its first 310
// numbers passed over.
class laggedsum final {
public:
    laggedsum()
    {
        m_ring[0] = 1;
        for (int i = 1; i < 31; ++i)
            m_ring[i] = static_cast<uint32>((16807 * static_cast<int64>(static_cast<int32>(m_ring[i - 1]))) % 2147483647);
        for (int i = 31; i < 34; ++i)
            m_ring[i] = m_ring[i - 31];
        for (int i = 34; i < 344; ++i)
            next();
    }

    uint32 next()
    {
        const uint32 value = m_ring[(m_index + lag_long) % size] + m_ring[(m_index + lag_short) % size];
        m_ring[m_index] = value;
        m_index = (m_index + 1) % size;
        return value;
    }

private:
    static constexpr int size = 34;
    // r[i - 31] and r[i - 3] seen from the slot of r[i - 34], which r[i] takes.
    static constexpr int lag_long = size - 31;
    static constexpr int lag_short = size - 3;
    std::array<uint32, size> m_ring {};
    int m_index { 0 };
};

laggedsum& numbers()
{
    static laggedsum sequence;
    return sequence;
}

static_assert(sizeof(laggedsum) <= randomstate::room);

}

extern "C" long random(void)
{
    return static_cast<long>(numbers().next() >> 1);
}

randomstate::randomstate()
{
    std::memcpy(m_saved.data(), &numbers(), sizeof(laggedsum));
}

randomstate::~randomstate()
{
    std::memcpy(&numbers(), m_saved.data(), sizeof(laggedsum));
}

#include "platform/randomstate.h"

#include <stdlib.h>

#include <cstring>

namespace {

// The size of the state random() has when it was never given another: a
// word for its type and place, then its table.
constexpr std::size_t state_size = 128;
static_assert(state_size <= randomstate::room);

// Switching to another state makes the library note the place of the one in
// use inside it, whose array then holds all of it; switching back takes the
// place up again from there.
template <typename Use>
void withstate(Use use)
{
    alignas(8) char scratch[state_size];
    char* current = initstate(1, scratch, sizeof scratch);
    use(current);
    setstate(current);
}

}

randomstate::randomstate()
{
    withstate([this](char* current) { std::memcpy(m_saved.data(), current, state_size); });
}

randomstate::~randomstate()
{
    withstate([this](char* current) { std::memcpy(current, m_saved.data(), state_size); });
}

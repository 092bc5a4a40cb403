/*
 * Holds the program's one back end as an atomic pointer, set once.
 */
#include "platform/backend.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<const backend*> chosen { nullptr };

}

void choosebackend(const backend& ops)
{
    const backend* before = nullptr;
    // A failed exchange loads the held pointer into before; tables compare by address, so an equal
    // copy aborts too.
    if (!chosen.compare_exchange_strong(before, &ops) && before != &ops) {
        std::fputs("zem: a second back end was chosen; a program runs on the one it chose first\n", stderr);
        std::abort();
    }
}

const backend* chosenbackend()
{
    return chosen;
}

const backend& currentbackend()
{
    // Only the address was stored, so the table must outlive every caller.
    const backend* ops = chosen;
    if (!ops) {
        std::fputs("zem: no back end was chosen before the application was made\n", stderr);
        std::abort();
    }
    return *ops;
}

#include "platform/backend.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<const backend*> chosen { nullptr };

}

void choosebackend(const backend& ops)
{
    chosen = &ops;
}

const backend& currentbackend()
{
    const backend* ops = chosen;
    if (!ops) {
        std::fputs("zem: no back end was chosen before the application was made\n", stderr);
        std::abort();
    }
    return *ops;
}

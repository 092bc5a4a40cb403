#include "platform/backend.h"

#include <atomic>

namespace {

std::atomic<const backend*> chosen { nullptr };

}

void choosebackend(const backend& ops)
{
    chosen = &ops;
}

const backend& currentbackend()
{
    if (const backend* ops = chosen)
        return *ops;
    const backend* native = &nativebackend();
    const backend* none = nullptr;
    chosen.compare_exchange_strong(none, native);
    return *chosen;
}

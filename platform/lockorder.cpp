/*
 * Keeps a list of the locks each thread holds and aborts with a message when a thread breaks the
 * rank order. A blocking lock calls takinglock before it waits and tooklock once it has the mutex;
 * releasedlock runs before the mutex is let go.
 */
#include "platform/lockorder.h"

#ifdef ZEM_CHECK_LOCK_ORDER

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Indexed by the value of lockrank, so the names must follow the enum's order.
constexpr const char* rank_names[] = { "the sending to the display", "a window's content", "the ending's work", "the open windows",
    "a window's state", "a window's messages", "the back end's state", "the faces" };

// The locks this thread holds, in the order taken; only a lock taken again
// by the thread that holds it nests deeper than the ranks.
struct heldlocks {
    std::array<lockrank, 16> ranks {};
    std::size_t count { 0 };
};
thread_local heldlocks held;

const char* nameof(lockrank rank)
{
    return rank_names[static_cast<int>(rank)];
}

[[noreturn]] void broken(const char* what, const char* done, lockrank holding)
{
    std::fprintf(stderr, "zem: lock order broken: %s %s while holding %s\n", what, done, nameof(holding));
    std::abort();
}

}

void takinglock(lockrank rank, bool reentrant)
{
    // Looks at every held lock, not just the newest, as try_lock records its rank without this
    // check. Holding registry and taking content aborts; the reverse passes.
    for (std::size_t i = 0; i < held.count; ++i) {
        const lockrank holding = held.ranks[i];
        if (holding > rank || (holding == rank && !reentrant))
            broken(nameof(rank), "taken", holding);
    }
}

void tooklock(lockrank rank)
{
    if (held.count == held.ranks.size())
        broken(nameof(rank), "taken again", rank);
    held.ranks[held.count++] = rank;
}

void releasedlock(lockrank rank)
{
    // Locks may be released in any order: the newest entry of the rank goes, and later ones close
    // the gap.
    for (std::size_t i = held.count; i > 0; --i)
        if (held.ranks[i - 1] == rank) {
            for (std::size_t j = i; j < held.count; ++j)
                held.ranks[j - 1] = held.ranks[j];
            --held.count;
            return;
        }
}

void holdsnone(lockrank rank, const char* what)
{
    for (std::size_t i = 0; i < held.count; ++i)
        if (held.ranks[i] == rank)
            broken(what, "done", rank);
}

#endif

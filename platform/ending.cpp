#include "platform/ending.h"

#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// How long an end at once waits for the work's file to be written by
// another thread, and how often it looks: a disk that hangs longer leaves
// the file as it is.
constexpr std::chrono::seconds work_wait { 1 };
constexpr std::chrono::milliseconds work_look { 1 };

endinglock worklock;
endingwork* work = nullptr;  // guarded by worklock

// The lock is kept: nothing changes the file again before the process is gone.
void finishwork()
{
    const auto given = std::chrono::steady_clock::now() + work_wait;
    while (!worklock.try_lock()) {
        if (std::chrono::steady_clock::now() >= given)
            return;
        std::this_thread::sleep_for(work_look);
    }
    if (work)
        work->finish();
}

}

void endprogram(int status, std::string_view line)
{
    static std::atomic<bool> ending { false };
    if (ending.exchange(true))
        for (;;)
            pause();
    finishwork();
    if (!line.empty()) {
        // One write, so that the line is whole among whatever else goes to standard error.
        char newline = '\n';
        iovec parts[] = { { const_cast<char*>(line.data()), line.size() }, { &newline, 1 } };
        while (writev(STDERR_FILENO, parts, 2) < 0 && errno == EINTR) { }
    }
    _exit(status);
}

void finishonending(endingwork* next)
{
    std::lock_guard guard(worklock);
    work = next;
}

std::unique_lock<endinglock> holdending()
{
    return std::unique_lock(worklock);
}

#include "platform/sdl/wait.h"

#include "platform/sdl/controllers.h"
#include "platform/sdl/windowthread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace {

int display { -1 };             // the connection SDL reads the display from
std::atomic<int> wakeup { -1 };  // written to when an event of ours is queued
// Whether SDL is to read the display before the next wait: it may have
// read events off the connection into its library's queue, where the
// connection no longer shows them.
bool mustread { true };

// A controller is read as SDL reads the display: this often while one is plugged in.
constexpr int pad_ms = 10;

bool takeevent(SDL_Event& event)
{
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

void drainwakeup()
{
    std::uint64_t count = 0;
    while (read(wakeup, &count, sizeof count) > 0) { }
}

// Waits at most the milliseconds given (-1: without end) for the display or the wake-up.
void waitforeither(int ms)
{
    pollfd fds[] = { { display, POLLIN, 0 }, { wakeup, POLLIN, 0 } };
    if (poll(fds, 2, ms) <= 0)
        return;
    if (fds[0].revents != 0)
        mustread = true;
    if (fds[1].revents != 0)
        drainwakeup();
}

}

int waitevent(SDL_Event& event, int timeoutms)
{
    if (display < 0)
        return timeoutms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutms);
    const bigtime_t end = timeoutms < 0 ? 0 : steadynow() + bigtime_t { timeoutms } * 1000;
    for (;;) {
        if (std::exchange(mustread, false) || padsread())
            SDL_PumpEvents();
        if (takeevent(event)) {
            mustread = true;
            return 1;
        }
        int ms = -1;
        if (end != 0) {
            const bigtime_t left = end - steadynow();
            if (left <= 0)
                return 0;
            ms = static_cast<int>((left + 999) / 1000);
        }
        if (padsread())
            ms = ms < 0 ? pad_ms : std::min(ms, pad_ms);
        waitforeither(ms);
    }
}

void waitonx(int connection)
{
    if (display >= 0)
        return;
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        return;
    display = connection;
    wakeup = fd;
}

void wakemain()
{
    const std::uint64_t one = 1;
    if (const int fd = wakeup; fd >= 0)
        (void)!write(fd, &one, sizeof one);
}

void displayread()
{
    mustread = true;
}

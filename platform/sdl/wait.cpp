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
bigtime_t padread { 0 };  // when SDL is next to read the controllers, 0 for never

// Whether SDL is to read the controllers now; plans the next time.
bool padsdue(bigtime_t now)
{
    const int ms = padreadms();
    if (ms < 0) {
        padread = 0;
        return false;
    }
    if (padread != 0 && now < padread)
        return false;
    padread = now + bigtime_t { ms } * 1000;
    return true;
}

// The milliseconds from now to a time, rounded up so as not to wake before it.
int msuntil(bigtime_t at, bigtime_t now)
{
    return at <= now ? 0 : static_cast<int>((at - now + 999) / 1000);
}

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

int waitevent(SDL_Event& event, bigtime_t end)
{
    if (display < 0)
        return end == 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, msuntil(end, steadynow()));
    for (;;) {
        const bool padsnow = padsdue(steadynow());
        if (std::exchange(mustread, false) || padsnow)
            SDL_PumpEvents();
        if (takeevent(event)) {
            mustread = true;
            return 1;
        }
        const bigtime_t now = steadynow();
        if (end != 0 && now >= end)
            return 0;
        int ms = end == 0 ? -1 : msuntil(end, now);
        if (padread != 0)
            ms = ms < 0 ? msuntil(padread, now) : std::min(ms, msuntil(padread, now));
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

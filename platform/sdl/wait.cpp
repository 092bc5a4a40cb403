#include "platform/sdl/wait.h"

#include "platform/sdl/desktop.h"
#include "platform/sdl/windowthread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace {

// The milliseconds from now to a time, rounded up so as not to wake before it.
int msuntil(bigtime_t at, bigtime_t now)
{
    return at <= now ? 0 : static_cast<int>((at - now + 999) / 1000);
}

bool takeevent(SDL_Event& event)
{
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

void drainwakeup(int wakeup)
{
    std::uint64_t count = 0;
    while (read(wakeup, &count, sizeof count) > 0) { }
}

// Waits at most the milliseconds given (-1: without end) for the display or the wake-up.
void waitforeither(waitstate& w, int ms)
{
    pollfd fds[] = { { w.display, POLLIN, 0 }, { w.wakeup, POLLIN, 0 } };
    if (poll(fds, 2, ms) <= 0)
        return;
    if (fds[0].revents != 0)
        w.mustread = true;
    if (fds[1].revents != 0)
        drainwakeup(w.wakeup);
}

// SDL's own wait, until a window shows on X and on other displays: its
// every look reads the controllers too.
int waitinsdl(SDL_Event& event, bigtime_t end)
{
    return end == 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, msuntil(end, steadynow()));
}

}

waitstate::~waitstate()
{
    if (wakeup >= 0)
        close(wakeup);
}

int waitevent(SDL_Event& event, const wake& until)
{
    waitstate& w = thedesktop().wait;
    if (w.display < 0)
        return waitinsdl(event, until.at);
    for (;;) {
        if (std::exchange(w.mustread, false))
            SDL_PumpEvents();
        if (takeevent(event)) {
            w.mustread = true;
            return 1;
        }
        const bigtime_t now = steadynow();
        if (until.at != 0 && now >= until.at) {
            if (until.why != wakereason::readcontrollers)
                return 0;
            SDL_PumpEvents();
            if (!takeevent(event))
                return 0;
            w.mustread = true;
            return 1;
        }
        waitforeither(w, until.at == 0 ? -1 : msuntil(until.at, now));
    }
}

void waitonx(int connection)
{
    waitstate& w = thedesktop().wait;
    if (w.display >= 0)
        return;
    const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        return;
    w.display = connection;
    w.wakeup = fd;
}

void wakemain()
{
    const std::uint64_t one = 1;
    if (const desktop* open = opendesktop())
        if (const int fd = open->wait.wakeup; fd >= 0)
            (void)!write(fd, &one, sizeof one);
}

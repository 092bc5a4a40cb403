#include "platform/sdl/signals.h"

#include "platform/sdl/ending.h"
#include "platform/sdl/events.h"
#include "platform/types.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>

#include <thread>

namespace {

// A quit the loop was asked for ends the program after this long at the latest.
constexpr std::chrono::milliseconds quitgrace { 750 };
// The status of a quit, as when the main window closes.
constexpr int quitstatus = 1;

std::atomic<bool> answering { false };

sigset_t quitsignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void answer()
{
    // A loop that is not running yet, or whose queue is full, would never read the request.
    if (!answering || !push(ev_app, static_cast<Sint32>(B_QUIT_REQUESTED)))
        endprogram(quitstatus, {});
    std::this_thread::sleep_for(quitgrace);
    endprogram(quitstatus, {});
}

}

void blocksignals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const sigset_t set = quitsignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchsignals()
{
    std::thread([] {
        const sigset_t set = quitsignals();
        int signal = 0;
        while (sigwait(&set, &signal) != 0) { }
        answer();
    }).detach();
}

void loopanswers()
{
    answering = true;
}

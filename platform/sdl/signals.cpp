#include "platform/sdl/signals.h"

#include "platform/sdl/events.h"
#include "platform/types.h"

#include <csignal>
#include <pthread.h>

#include <thread>

namespace {

sigset_t quitsignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}

void blocksignals()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const sigset_t set = quitsignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watchsignals()
{
    std::thread([] {
        const sigset_t set = quitsignals();
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) == 0)
                push(ev_app, static_cast<Sint32>(B_QUIT_REQUESTED));
        }
    }).detach();
}

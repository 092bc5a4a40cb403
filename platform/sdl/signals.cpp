#include "platform/sdl/signals.h"

#include "platform/ending.h"
#include "platform/sdl/events.h"
#include "platform/types.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <unistd.h>

#include <thread>

namespace {

// The status of a quit, as when the main window closes.
constexpr int quitstatus = 1;
// A quit the loop was asked for ends the program after this long at the latest.
constexpr std::chrono::milliseconds quit_grace { 750 };

// Every signal whose default ends the program and that it may catch: Ctrl-C,
// a plain kill, the terminal that went away, Ctrl-\, the user's two, the
// three timers', the limit on CPU time (ulimit -t), input ready, a power
// failure, a stack fault of the coprocessor, and the real-time signals below.
// Not those that tell of a fault of the program itself (a bad access, an
// illegal instruction, an abort, a trap), whose handler would run on a
// broken program; SIGPIPE and SIGXFSZ are ignored, so the write fails instead.
constexpr int quit_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGIO, SIGPWR, SIGSTKFLT };

std::atomic<bool> answering { false };

sigset_t quitsignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : quit_signals)
        sigaddset(&set, signal);
    // Those the C library keeps for itself lie below SIGRTMIN.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        sigaddset(&set, signal);
    return set;
}

// All a signal handler may safely do here: end at once, with the status of a quit.
void endnow(int)
{
    _exit(quitstatus);
}

void answer()
{
    // A loop that is not running yet, or whose queue is full, would never read the request.
    if (!answering || !push(ev_app, static_cast<Sint32>(B_QUIT_REQUESTED)))
        endprogram(quitstatus, {});
    std::this_thread::sleep_for(quit_grace);
    endprogram(quitstatus, {});
}

}

void endonsignals()
{
    struct sigaction quit {};
    quit.sa_handler = endnow;
    sigemptyset(&quit.sa_mask);
    const sigset_t set = quitsignals();
    for (int signal = 1; signal < NSIG; ++signal)
        if (sigismember(&set, signal) == 1)
            sigaction(signal, &quit, nullptr);
}

void watchsignals()
{
    // The handler stays for a thread the display library may have started
    // meanwhile, which does not block them: there a signal ends the program at once.
    const sigset_t set = quitsignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) { }
        answer();
    }).detach();
}

void loopanswers()
{
    answering = true;
}

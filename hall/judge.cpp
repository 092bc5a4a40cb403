/*
 * Runs one child process per play. judge::play waits for a slot, spawns the program with pipes on
 * its standard input and output, and lets exchange feed it the text while collecting what it
 * prints. The child is then reaped, and a clean exit within the time sends its output to verdict;
 * otherwise failed wraps the reason. The slots are the state that concurrent plays share.
 */
#include "hall/judge.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <semaphore>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <algorithm>

extern char** environ;

namespace {

// The plays at once: one a core.
std::counting_semaphore<1024>& playslots()
{
    // hardware_concurrency may give 0 when it cannot tell, which becomes 1 here; the upper bound
    // keeps the count within the semaphore's maximum.
    static std::counting_semaphore<1024> slots(
        static_cast<std::ptrdiff_t>(std::max(1U, std::min(1024U, std::thread::hardware_concurrency()))));
    return slots;
}

class slot final {
public:
    slot() { playslots().acquire(); }
    ~slot() { playslots().release(); }
    slot(const slot&) = delete;
    slot& operator=(const slot&) = delete;
};

// A judge starts with no signal blocked and every one at its default, not
// as the hall has them (TERM and INT blocked for its stopping thread, PIPE
// ignored) nor as the hall's own parent left them.
struct spawnsignals {
    posix_spawnattr_t attributes {};

    spawnsignals()
    {
        sigset_t none;
        sigset_t every;
        sigemptyset(&none);
        sigfillset(&every);
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &every);
        // Without these flags posix_spawn ignores the mask and the default set stored above.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~spawnsignals() { posix_spawnattr_destroy(&attributes); }
    spawnsignals(const spawnsignals&) = delete;
    spawnsignals& operator=(const spawnsignals&) = delete;
};

// A pipe whose ends close with it.
struct pipeends {
    int read { -1 };
    int write { -1 };
    pipeends()
    {
        int ends[2];
        // Close-on-exec keeps a judge spawned by another thread from inheriting these ends: a
        // stray copy of a write end would hide the end of the data from its reader. On failure
        // both stay -1, which open() reports.
        if (pipe2(ends, O_CLOEXEC) == 0) {
            read = ends[0];
            write = ends[1];
        }
    }
    ~pipeends()
    {
        closeread();
        closewrite();
    }
    pipeends(const pipeends&) = delete;
    pipeends& operator=(const pipeends&) = delete;
    bool open() const { return read >= 0 && write >= 0; }
    void closeread()
    {
        if (read >= 0)
            ::close(std::exchange(read, -1));
    }
    void closewrite()
    {
        if (write >= 0)
            ::close(std::exchange(write, -1));
    }
};

judgement failed(std::string why)
{
    judgement result;
    result.why = std::move(why);
    return result;
}

// What the judge printed, read as its verdict.
judgement verdict(const std::string& output)
{
    // The false makes a parse error a discarded value instead of an exception, so empty or broken
    // output fails the is_object test.
    const nlohmann::json line = nlohmann::json::parse(output, nullptr, false);
    if (!line.is_object() || !line.contains("finished"))
        return failed("the judge gave no verdict");
    judgement result;
    result.played = true;
    if (line.value("finished", false))
        result.best = finishedgame {
            .score = line.value("score", 0),
            .stage = line.value("stage", 0),
            .pulses = line.value("pulses", std::int64_t { 0 }),
            .name = line.value("name", std::string()),
        };
    return result;
}

// Hands the text to the judge and takes what it prints, until it closes its
// output or the time is up.
bool exchange(int input, int output, const std::string& text, std::string& printed,
    std::chrono::steady_clock::time_point deadline)
{
    std::size_t sent = 0;
    bool inputopen = true;
    if (text.empty()) {
        ::close(input);
        inputopen = false;
    }
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // poll skips a negative descriptor, so once the input is closed only the output is
        // watched.
        pollfd ends[2] = { { output, POLLIN, 0 }, { inputopen ? input : -1, POLLOUT, 0 } };
        if (poll(ends, 2, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ends[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
            // A write may take only part: if 60 of 100 bytes go, sent is 60 and the next round
            // offers the other 40. A failed write ends the sending but not the reading.
            const ssize_t wrote = ::write(input, text.data() + sent, text.size() - sent);
            if (wrote > 0)
                sent += static_cast<std::size_t>(wrote);
            if (wrote < 0 || sent == text.size()) {
                ::close(input);
                inputopen = false;
            }
        }
        if (ends[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            char block[4096];
            const ssize_t got = ::read(output, block, sizeof block);
            // End of file is the one successful way out; time running out or a failing poll
            // returns false.
            if (got == 0) {
                if (inputopen)
                    ::close(input);
                return true;
            }
            if (got > 0)
                printed.append(block, static_cast<std::size_t>(got));
        }
    }
    if (inputopen)
        ::close(input);
    return false;
}

}

judge::judge(std::filesystem::path program, std::chrono::seconds limit)
    : m_program(std::move(program))
    , m_limit(limit)
{
}

judgement judge::play(const std::string& text) const
{
    // Declared first and so destroyed last: the slot is held until the child is reaped and the
    // pipes are closed.
    const slot taken;
    pipeends input;
    pipeends output;
    if (!input.open() || !output.open())
        return failed(std::string("cannot start the judge: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    const std::string program = m_program.string();
    char* argv[] = { const_cast<char*>(program.c_str()), nullptr };
    pid_t pid = 0;
    const spawnsignals signals;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &signals.attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return failed("cannot start " + program + ": " + std::strerror(spawned));
    // While the hall kept its own copy of output.write, reading output.read would never reach end
    // of file.
    input.closeread();
    output.closewrite();
    // Written as the pipe takes it, while the judge's verdict is read.
    fcntl(input.write, F_SETFL, fcntl(input.write, F_GETFL) | O_NONBLOCK);

    std::string printed;
    // exchange closes the input's write end on every path, so pipeends has to forget it here; a
    // second close could hit a descriptor another thread has just opened.
    const bool done = exchange(std::exchange(input.write, -1), output.read, text, printed,
        std::chrono::steady_clock::now() + m_limit);
    if (!done)
        kill(pid, SIGKILL);
    int status = 0;
    // A killed judge is waited for too, so that it does not stay behind as a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!done)
        return failed("the run played longer than " + std::to_string(m_limit.count()) + " seconds");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failed("the judge failed to play the run");
    return verdict(printed);
}

std::filesystem::path judgebeside()
{
    // On Linux this link names the running executable; if it cannot be read, the judge is looked
    // for in the current directory.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()) / "zem-judge";
}

#include "platform/limits.h"

#include "platform/ending.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <system_error>

namespace {

// A status of 2, as for any other start that cannot go on.
constexpr int status_exhausted = 2;
// The descriptors the program holds at most at once: the standard three,
// the display's connections, a recording and a ranking being saved, with
// room for controllers.
constexpr rlim_t descriptors_needed = 16;
// The descriptors a step that opens a connection and reads its files needs free.
constexpr int descriptors_free = 2;

// A thread's stack when the stack has no limit.
constexpr unsigned long unlimited_stack_bytes = 8ul << 20;

const char* programname = "zem";
std::terminate_handler earlier = nullptr;

// The line is made without allocating: the memory may be all gone.
[[noreturn]] void endsaying(const char* what)
{
    char line[256];
    std::snprintf(line, sizeof line, "%s: %s", programname, what);
    endprogram(status_exhausted, line);
}

[[noreturn]] void limitreached(rlim_t limit)
{
    char what[160];
    std::snprintf(what, sizeof what, "out of file descriptors: at most %llu may be open, and %s needs %llu (ulimit -n)",
        static_cast<unsigned long long>(limit), programname, static_cast<unsigned long long>(descriptors_needed));
    endsaying(what);
}

void requiredescriptors()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < descriptors_needed)
        limitreached(limit.rlim_cur);
}

// What a new thread maps for its stack: as much as the limit on the stack.
unsigned long threadstackbytes()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur == 0)
        return unlimited_stack_bytes;
    return static_cast<unsigned long>(limit.rlim_cur);
}

bool descriptorsleft()
{
    int taken[descriptors_free];
    int got = 0;
    while (got < descriptors_free && (taken[got] = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) >= 0)
        ++got;
    for (int i = 0; i < got; ++i)
        close(taken[i]);
    return got == descriptors_free;
}

// An error the standard library reports as an exception: one that says
// something ran out ends the program with its line.
void endifexhaustedby(std::exception_ptr thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        endifexhausted(ENOMEM);
    } catch (const std::system_error& error) {
        if (error.code().category() == std::generic_category() || error.code().category() == std::system_category())
            endifexhausted(error.code().value());
    } catch (...) {
    }
}

void onterminate()
{
    if (std::exception_ptr thrown = std::current_exception())
        endifexhaustedby(thrown);
    earlier();
}

bool opened(int fd)
{
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// A file opened takes the lowest number closed, which is fd: those below it are open by now.
bool openonnull(int fd)
{
    if (opened(fd))
        return false;
    open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    return true;
}

}

void ignorewritesignals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

standardfiles openstandardfiles()
{
    standardfiles closed;
    closed.input = openonnull(STDIN_FILENO);
    closed.output = openonnull(STDOUT_FILENO);
    closed.error = openonnull(STDERR_FILENO);
    return closed;
}

void endonexhaustion(const char* program)
{
    programname = program;
    earlier = std::set_terminate(onterminate);
    requiredescriptors();
}

void endifexhausted(int error)
{
    switch (error) {
    case ENOMEM:
        endsaying("out of memory");
    case EAGAIN:
        // A thread's stack that cannot be mapped fails as the limit on threads does.
        if (!roomfor(threadstackbytes()))
            endsaying("out of memory");
        endsaying("out of threads: the system's limit on threads or processes is reached");
    case EMFILE:
    case ENFILE:
        endsaying("out of file descriptors: the limit on open files is reached");
    default:
        return;
    }
}

void endifshort()
{
    if (!roomfor(memory_headroom))
        endifexhausted(ENOMEM);
    if (!descriptorsleft())
        endifexhausted(EMFILE);
}

bool roomfor(unsigned long bytes)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED)
        return false;
    munmap(block, bytes);
    return true;
}

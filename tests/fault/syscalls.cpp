/*
 * Stands between the program and the C library, recording calls on watched files and carrying out
 * at most one planned fault. Each wrapper decides whether its call counts and hands the real call
 * to step(), which logs it and then makes it, fails it or kills the process. Opening calls
 * register their descriptor under the file's name, so that later calls knowing only a number can
 * be recognised, until close drops it. Everything shares one plan, which watch() resets, so faults
 * and limits have to be set after it.
 */
#include "tests/fault/syscalls.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdarg>
#include <functional>
#include <map>
#include <optional>
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" {
// With --wrap the linker sends calls of open to __wrap_open and resolves __real_open to the
// library's own function.
int __real_open(const char* path, int flags, ...);
int __real_mkostemp(char* pattern, int flags);
ssize_t __real_read(int fd, void* buffer, size_t count);
ssize_t __real_write(int fd, const void* buffer, size_t count);
int __real_fsync(int fd);
int __real_fchmod(int fd, mode_t mode);
int __real_fchown(int fd, uid_t owner, gid_t group);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
int __real_link(const char* from, const char* to);
int __real_flock(int fd, int operation);
}

namespace syscalls {

namespace {

namespace fs = std::filesystem;

enum class fault { none, error, killbefore, killafter };

struct plan {
    bool watching { false };
    pthread_t thread {};
    std::string folder;  // with a slash at its end
    std::vector<std::string> calls;
    std::map<int, std::string> descriptors;  // the watched ones and their files' names
    // 0 means no limit.
    std::size_t shortwrite { 0 };
    fault kind { fault::none };
    // Compared with the number of calls already logged, so 0 means the first counted call.
    std::size_t target { 0 };
    int error { 0 };
    bool fired { false };
    std::string aftercall;
    std::function<void()> afteraction;
};

// Made on first use: the C library is called before main too.
plan& state()
{
    static plan watched;
    return watched;
}

bool counting()
{
    // The thread is compared only while watching, since before watch() the stored one is just a
    // zeroed value.
    return state().watching && pthread_equal(state().thread, pthread_self());
}

bool inside(const char* path)
{
    const std::string name = path;
    // The slash that ends the folder keeps a neighbour out: "/tmp/ab/x" does not start with
    // "/tmp/a/". The second test lets the folder itself count when it is opened as "/tmp/a".
    return name.starts_with(state().folder) || name + "/" == state().folder;
}

std::string nameof(const char* path)
{
    return fs::path(path).filename().string();
}

std::optional<std::string> descriptor(int fd)
{
    const auto found = state().descriptors.find(fd);
    if (found == state().descriptors.end())
        return std::nullopt;
    return found->second;
}

// Makes the call, then the other program's step planned after it, if any,
// unwatched and with the call's error number kept.
template <typename call>
auto madethenafter(const std::string& what, call real) -> decltype(real())
{
    const auto value = real();
    plan& p = state();
    if (what != p.aftercall || !p.afteraction)
        return value;
    const int error = errno;
    // Taken out of the plan before it runs, so that it happens once even if a call of the same
    // name follows.
    const std::function<void()> action = std::move(p.afteraction);
    p.afteraction = nullptr;
    p.watching = false;
    action();
    p.watching = true;
    errno = error;
    return value;
}

// Counts the call and carries out the fault planned for it; a call that is
// not counted is just made.
// A failing close releases the descriptor all the same, as Linux does.
template <typename call>
auto step(bool counted, const std::string& what, call real, bool madeanyway = false) -> decltype(real())
{
    if (!counted)
        return real();
    plan& p = state();
    // Read before the push below, the size is this call's own index: with target 2, two calls are
    // logged and the third is hit.
    const bool planned = p.kind != fault::none && p.calls.size() == p.target;
    p.calls.push_back(what);
    if (!planned)
        return madethenafter(what, real);
    p.fired = true;
    switch (p.kind) {
    case fault::error:
        if (madeanyway)
            real();
        errno = p.error;
        return -1;
    case fault::killbefore:
        raise(SIGKILL);
        break;
    case fault::killafter: {
        // The call's effect has reached the kernel, but the caller never gets to see its result.
        const auto value = real();
        raise(SIGKILL);
        return value;
    }
    case fault::none:
        break;
    }
    return real();
}

template <typename call>
auto ondescriptor(int fd, const char* name, call real, bool madeanyway = false) -> decltype(real())
{
    // A descriptor that was not opened under watch has no name here, so its call goes straight
    // through uncounted.
    const std::optional<std::string> file = counting() ? descriptor(fd) : std::nullopt;
    return step(file.has_value(), std::string(name) + " " + file.value_or(""), real, madeanyway);
}

void remember(int fd, const std::string& name)
{
    // A failed open gives -1, which must not become a watched descriptor.
    if (fd >= 0)
        state().descriptors[fd] = name;
}

}

void watch(const fs::path& folder)
{
    plan& p = state();
    p = plan {};
    // Appending an empty path adds the closing slash that inside() relies on.
    p.folder = (folder / "").string();
    p.thread = pthread_self();
    p.watching = true;
}

std::vector<std::string> stop()
{
    // Only the watching ends; the rest of the plan stays until the next watch(), so fired() can
    // still be asked afterwards.
    state().watching = false;
    return state().calls;
}

void shortwrites(std::size_t bytes)
{
    state().shortwrite = bytes;
}

void failat(std::size_t index, int error)
{
    state().kind = fault::error;
    state().target = index;
    state().error = error;
}

void killat(std::size_t index, bool after)
{
    state().kind = after ? fault::killafter : fault::killbefore;
    state().target = index;
}

bool fired()
{
    return state().fired;
}

void after(const std::string& call, std::function<void()> action)
{
    state().aftercall = call;
    state().afteraction = std::move(action);
}

}

using namespace syscalls;

extern "C" {

int __wrap_open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    // The caller passes a mode only along with O_CREAT; reading an argument that was not passed
    // would be undefined.
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    const bool counted = counting() && inside(path);
    const int fd = step(counted, "open " + nameof(path), [&] { return __real_open(path, flags, mode); });
    if (counted)
        remember(fd, nameof(path));
    return fd;
}

int __wrap_mkostemp(char* pattern, int flags)
{
    const bool counted = counting() && inside(pattern);
    // Taken before the call, because mkostemp overwrites the X's in the pattern with the name it
    // chose.
    const std::string name = nameof(pattern);
    const int fd = step(counted, "mkostemp " + name, [&] { return __real_mkostemp(pattern, flags); });
    if (counted)
        remember(fd, name);
    return fd;
}

ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    return ondescriptor(fd, "read", [&] { return __real_read(fd, buffer, count); });
}

ssize_t __wrap_write(int fd, const void* buffer, size_t count)
{
    // Shortened before the call is logged, so each piece is a call with its own index: with a
    // limit of 10, a caller that keeps going writes 25 bytes as 10, 10 and 5.
    if (counting() && descriptor(fd) && state().shortwrite > 0 && count > state().shortwrite)
        count = state().shortwrite;
    return ondescriptor(fd, "write", [&] { return __real_write(fd, buffer, count); });
}

int __wrap_fsync(int fd)
{
    return ondescriptor(fd, "fsync", [&] { return __real_fsync(fd); });
}

int __wrap_fchmod(int fd, mode_t mode)
{
    return ondescriptor(fd, "fchmod", [&] { return __real_fchmod(fd, mode); });
}

int __wrap_fchown(int fd, uid_t owner, gid_t group)
{
    return ondescriptor(fd, "fchown", [&] { return __real_fchown(fd, owner, group); });
}

int __wrap_close(int fd)
{
    const int value = ondescriptor(fd, "close", [&] { return __real_close(fd); }, true);
    // Erased after the call, which still needs the name for its log entry, and even when it
    // failed: the number is free again and may next belong to an unwatched file.
    if (counting())
        state().descriptors.erase(fd);
    return value;
}

int __wrap_rename(const char* from, const char* to)
{
    // Judged and named by the target alone, so the log does not depend on the source's name.
    return step(counting() && inside(to), "rename " + nameof(to), [&] { return __real_rename(from, to); });
}

int __wrap_link(const char* from, const char* to)
{
    return step(counting() && inside(to), "link " + nameof(to), [&] { return __real_link(from, to); });
}

int __wrap_flock(int fd, int operation)
{
    // A planned error leaves the lock untouched, as the real call is then skipped.
    return ondescriptor(fd, "flock", [&] { return __real_flock(fd, operation); });
}

}

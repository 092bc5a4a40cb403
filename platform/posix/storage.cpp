// The desktop's files, in the POSIX file system: each file replaced whole by
// a temporary file beside it renamed over it, its folders made for the user
// alone, and a lock file beside it taken with flock; the runs' files opened,
// made, written, cut, locked with flock and linked.
#include "platform/storage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace storage {

// Gives the open files of this storage their descriptors, and their
// descriptors to its steps.
struct opener {
    static openfile of(int fd) noexcept
    {
        openfile file;
        file.m_fd = fd;
        return file;
    }
    static int fd(const openfile& file) noexcept { return file.m_fd; }
    // The descriptor, no longer closed with the object.
    static int release(openfile& file) noexcept { return file.release(); }
};

namespace {

namespace fs = std::filesystem;

// Folders made for settings are the user's alone, as the XDG convention asks.
constexpr mode_t folder_mode = 0700;
// The lock file holds nothing; whoever may read the file may lock it.
constexpr mode_t lock_mode = 0644;
// The symbolic links followed to the file itself, as many as the system follows.
constexpr int link_limit = 40;
// The random part that mkostemp puts in a temporary file's name.
constexpr std::string_view random_part = "XXXXXX";
// How often a lock held by another process is tried again.
constexpr std::chrono::milliseconds lock_retry { 10 };

fs::path absolutevariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return {};
    return fs::path(value);
}

result failure(const char* step, const fs::path& path)
{
    return result { step, path, errno };
}

// Runs a system call again for as long as a signal interrupts it.
template <typename call>
auto uninterrupted(call run)
{
    decltype(run()) value;
    do {
        value = run();
    } while (value < 0 && errno == EINTR);
    return value;
}

bool temporaryof(const fs::path& file, const std::string& name)
{
    const std::string prefix = besidename(file, "").filename().string();
    return name.size() == prefix.size() + random_part.size() && name.starts_with(prefix)
        && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
            [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Whether every name that goes beside the file fits the system's limits of
// a name and a path, so that no folder is made for a file that cannot be.
bool fitsthesystem(const fs::path& file)
{
    const fs::path longest = besidename(file, random_part);
    if (longest.native().size() >= PATH_MAX)
        return false;
    return std::all_of(longest.begin(), longest.end(),
        [](const fs::path& part) { return part.native().size() <= NAME_MAX; });
}

// The folder exists now; `made` tells whether this call made it.
result makefolder(const fs::path& folder, bool& made)
{
    made = false;
    if (mkdir(folder.c_str(), folder_mode) == 0) {
        made = true;
        return {};
    }
    if (errno != EEXIST)
        return failure("make the folder", folder);
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0)
        return failure("make the folder", folder);
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return failure("make the folder", folder);
    }
    return {};
}

// The file that a replacement writes: the file itself, or where its symbolic
// links lead, relative ones from the folder of the link.
std::optional<fs::path> linktarget(const fs::path& file, result& problem)
{
    fs::path path = file;
    for (int links = 0; links < link_limit; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            problem = result { "follow the link", path, error.value() };
            return std::nullopt;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    problem = result { "follow the link", file, ELOOP };
    return std::nullopt;
}

// Writes every byte unless the file refuses the rest; a write that takes
// none says so as a full disk does.
moved writeall(int fd, std::string_view bytes) noexcept
{
    moved put;
    while (put.bytes < bytes.size()) {
        const ssize_t n = uninterrupted([&] { return ::write(fd, bytes.data() + put.bytes, bytes.size() - put.bytes); });
        if (n <= 0) {
            put.error = n == 0 ? ENOSPC : errno;
            break;
        }
        put.bytes += static_cast<std::size_t>(n);
    }
    return put;
}

// Gives the file the other name in one step.
bool renamed(const fs::path& from, const fs::path& to) noexcept
{
    return uninterrupted([&] { return rename(from.c_str(), to.c_str()); }) == 0;
}

// Takes the file's exclusive lock without waiting: 0, or the system's error
// (EWOULDBLOCK while another holds it).
int trylock(int fd) noexcept
{
    return uninterrupted([&] { return flock(fd, LOCK_EX | LOCK_NB); }) == 0 ? 0 : errno;
}

filekind kindof(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return filekind::regular;
    if (S_ISDIR(status.st_mode))
        return filekind::folder;
    if (S_ISFIFO(status.st_mode))
        return filekind::pipe;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return filekind::device;
    return filekind::other;
}

// The mode of a new file of these permissions; the umask takes its part.
mode_t modeof(fs::perms permissions)
{
    return static_cast<mode_t>(permissions & fs::perms::mask);
}

// A new file beside the one it will replace; removed unless it was renamed.
class tempfile final {
public:
    explicit tempfile(const fs::path& target)
    {
        // mkostemp spoils the pattern when it fails, so each try starts anew.
        do {
            m_name = besidename(target, random_part).string();
            m_fd = mkostemp(m_name.data(), O_CLOEXEC);
        } while (m_fd < 0 && errno == EINTR);
        m_linked = m_fd >= 0;
    }
    ~tempfile()
    {
        if (m_fd >= 0)
            close(m_fd);
        if (m_linked)
            unlink(m_name.c_str());
    }
    tempfile(const tempfile&) = delete;
    tempfile& operator=(const tempfile&) = delete;

    bool opened() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string& name() const { return m_name; }

    // Linux releases the descriptor even when close is interrupted; the bytes
    // are on the disk already, so an interruption is no failure.
    bool closefile()
    {
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0 || errno == EINTR;
    }
    bool renameto(const fs::path& target)
    {
        if (!renamed(m_name, target))
            return false;
        m_linked = false;
        return true;
    }

private:
    std::string m_name;
    int m_fd { -1 };
    bool m_linked { false };  // the temporary name still stands in the folder
};

// Gives the new file the old one's owner, group and mode. Only root may give
// a file away; a group the writer is no member of is not kept, and then the
// group gets no access, which was meant for the old group.
bool keepaccess(int fd, const struct stat& old)
{
    mode_t mode = old.st_mode & 0777;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    return uninterrupted([&] { return fchmod(fd, mode); }) == 0;
}

filestamp stampofstatus(const struct stat& status)
{
    return { static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino), status.st_size,
        status.st_mtim.tv_sec, status.st_mtim.tv_nsec };
}

// Removes what killed replacements left: under the lock none is running.
void removetemporaries(const fs::path& file)
{
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(file.parent_path(), error)) {
        if (temporaryof(file, item.path().filename().string()) && item.is_regular_file(error))
            fs::remove(item.path(), error);
    }
}

result syncfolder(const fs::path& folder)
{
    const int fd = uninterrupted([&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return failure("open the folder", folder);
    const bool synced = uninterrupted([&] { return fsync(fd); }) == 0;
    const int error = errno;
    close(fd);
    if (!synced) {
        errno = error;
        return failure("flush the folder", folder);
    }
    return {};
}

// The old file's state: whether there is one, and its owner and mode.
std::optional<struct stat> oldfile(const fs::path& target, result& problem)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) == 0)
        return status;
    if (errno != ENOENT)
        problem = failure("look at", target);
    return std::nullopt;
}

// Whether a copy is the old file under its second name already, as a
// replacement killed after it made the copy leaves it. Copies are made in
// their numbers' order, so the first free number ends the search.
bool copiedalready(const fs::path& target, const struct stat& old)
{
    for (int number = 1; number <= copy_limit; ++number) {
        struct stat copy {};
        if (lstat(copyname(target, number).c_str(), &copy) != 0)
            return false;
        if (copy.st_dev == old.st_dev && copy.st_ino == old.st_ino)
            return true;
    }
    return false;
}

// Gives the old file the first free name of a copy; the name it took, or
// nothing with the problem.
std::optional<fs::path> keepcopy(const fs::path& target, result& problem)
{
    for (int number = 1; number <= copy_limit; ++number) {
        const fs::path copy = copyname(target, number);
        if (uninterrupted([&] { return link(target.c_str(), copy.c_str()); }) == 0)
            return copy;
        if (errno != EEXIST || number == copy_limit) {
            problem = failure("keep the old file as", copy);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Writes the bytes to a temporary file beside the target and renames it over
// the target; the target's old name is kept as a copy when asked, unless a
// copy of it is there already.
result writeandrename(const fs::path& target, std::string_view bytes, const std::optional<struct stat>& old, bool copy,
    bool hascopy)
{
    tempfile temp(target);
    if (!temp.opened())
        return failure("create a temporary file", temp.name());
    if (old && !keepaccess(temp.fd(), *old))
        return failure("set the mode of", temp.name());
    if (const moved put = writeall(temp.fd(), bytes); put.error != 0) {
        errno = put.error;
        return failure("write", temp.name());
    }
    if (uninterrupted([&] { return fsync(temp.fd()); }) != 0)
        return failure("flush", temp.name());
    // The new file as it will stand: the rename moves its name, not its bytes.
    struct stat written {};
    if (fstat(temp.fd(), &written) != 0)
        return failure("look at", temp.name());
    if (!temp.closefile())
        return failure("close", temp.name());
    // The old file's second name; an older copy is never written over.
    std::optional<fs::path> copied;
    if (old && copy && !hascopy) {
        result problem;
        copied = keepcopy(target, problem);
        if (!copied)
            return problem;
    }
    if (!temp.renameto(target)) {
        const result renaming = failure("rename the temporary file over", target);
        if (copied)
            unlink(copied->c_str());
        return renaming;
    }
    result synced = syncfolder(target.parent_path());
    synced.replaced = true;
    synced.stamp = stampofstatus(written);
    return synced;
}

}

std::optional<filestamp> stampof(const fs::path& file)
{
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return std::nullopt;
    return stampofstatus(status);
}

fs::path settingsfolder()
{
    if (fs::path config = absolutevariable("XDG_CONFIG_HOME"); !config.empty())
        return config;
    if (fs::path home = absolutevariable("HOME"); !home.empty())
        return home / ".config";
    return {};
}

fs::path statefolder()
{
    if (fs::path state = absolutevariable("XDG_STATE_HOME"); !state.empty())
        return state;
    if (fs::path home = absolutevariable("HOME"); !home.empty())
        return home / ".local" / "state";
    return {};
}

content readfile(const fs::path& file, std::size_t limit)
{
    openedfile opened = openforreading(file);
    if (!opened.problem.ok())
        return content { .problem = opened.problem.error == ENOENT ? result {} : opened.problem };
    if (opened.kind != filekind::regular)
        return content { .problem = { "read", file, opened.kind == filekind::folder ? EISDIR : EINVAL } };
    content found;
    // One byte past the limit tells whether the file goes on.
    std::string bytes(limit + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const moved got = opened.file.read(bytes.data() + filled, bytes.size() - filled);
        if (got.error != 0)
            found.problem = { "read", file, got.error };
        if (got.bytes == 0)
            break;
        filled += got.bytes;
    }
    found.complete = filled <= limit;
    bytes.resize(std::min(filled, limit));
    if (found.problem.ok())
        found.bytes = std::move(bytes);
    return found;
}

result makefolders(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    if (!fitsthesystem(file)) {
        errno = ENAMETOOLONG;
        return failure("make the folder", folder);
    }
    std::vector<fs::path> made;
    fs::path prefix;
    for (const fs::path& part : folder) {
        prefix /= part;
        if (prefix == prefix.root_path())
            continue;
        bool new_folder = false;
        if (result step = makefolder(prefix, new_folder); !step.ok()) {
            // Empty folders made for nothing go again; rmdir leaves any that
            // something was put into meanwhile.
            for (auto it = made.rbegin(); it != made.rend(); ++it) {
                rmdir(it->c_str());
            }
            return step;
        }
        if (new_folder)
            made.push_back(prefix);
    }
    return {};
}

filelock::filelock(const fs::path& file, const lockwaiter& waiting)
{
    const fs::path lock = lockfile(file);
    m_fd = uninterrupted([&] { return open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, lock_mode); });
    if (m_fd < 0) {
        m_status = failure("open the lock", lock);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (int error = trylock(m_fd); error != 0; error = trylock(m_fd)) {
        if (error != EWOULDBLOCK) {
            m_status = result { "lock", lock, error };
            return;
        }
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (!waiting(waited)) {
            m_status = result { "lock", lock, error };
            m_abandoned = true;
            return;
        }
        std::this_thread::sleep_for(lock_retry);
    }
}

filelock::~filelock()
{
    if (m_fd >= 0)
        close(m_fd);
}

// Two zems' saves meet under the file's lock, which each holds while it
// reads and writes: there is nothing to watch.
bool watchfile(const fs::path&, changewatcher)
{
    return false;
}

result replacefile(const fs::path& file, std::string_view bytes, replacement how)
{
    if (result made = makefolders(file); !made.ok())
        return made;
    result problem;
    const std::optional<fs::path> target = linktarget(file, problem);
    if (!target)
        return problem;
    const std::optional<struct stat> old = oldfile(*target, problem);
    if (!problem.ok())
        return problem;
    // Whether the old file has its copy already, as a replacement killed
    // after it made the copy leaves it: the copy is its second link.
    bool hascopy = false;
    if (old) {
        // Only a file is replaced: a device or a pipe that a link leads to
        // stays what it is.
        if (!S_ISREG(old->st_mode)) {
            errno = S_ISDIR(old->st_mode) ? EISDIR : EINVAL;
            return failure("replace", *target);
        }
        // A file that the user may not write, read-only or unreadable, is
        // kept as it is rather than renamed over.
        if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
            return failure("write to", *target);
        hascopy = copiedalready(*target, *old);
        const nlink_t own = hascopy ? 2 : 1;
        if (old->st_nlink > own)
            return result { "replace the hard-linked file", *target, EMLINK };
    }
    if (how.removestale)
        removetemporaries(*target);
    return writeandrename(*target, bytes, old, how.keepcopy, hascopy);
}

void openfile::close() noexcept
{
    // Linux releases the descriptor even when close is interrupted.
    if (m_fd >= 0)
        ::close(release());
}

moved openfile::read(char* block, std::size_t size) noexcept
{
    const ssize_t got = uninterrupted([&] { return ::read(m_fd, block, size); });
    if (got < 0)
        return { 0, errno };
    return { static_cast<std::size_t>(got), 0 };
}

moved openfile::write(std::string_view bytes) noexcept
{
    return writeall(m_fd, bytes);
}

bool openfile::cutback(std::uintmax_t length) noexcept
{
    const auto end = static_cast<off_t>(length);
    return uninterrupted([&] { return ftruncate(m_fd, end); }) == 0 && lseek(m_fd, end, SEEK_SET) == end;
}

openedfile openforreading(const fs::path& file)
{
    openedfile opened;
    const int fd = uninterrupted([&] { return open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0) {
        opened.problem = failure("read", file);
        return opened;
    }
    openfile held = opener::of(fd);
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        opened.problem = failure("read", file);
        return opened;
    }
    opened.file = std::move(held);
    opened.kind = kindof(status);
    opened.size = static_cast<std::uintmax_t>(status.st_size);
    return opened;
}

madefile createlocked(const fs::path& file, fs::perms permissions)
{
    madefile made;
    const int fd = uninterrupted(
        [&] { return open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modeof(permissions)); });
    if (fd < 0) {
        made.problem = failure("create", file);
        return made;
    }
    made.file = opener::of(fd);
    // No other process has the file open yet but one removing what is
    // unlocked, which would take it away.
    if (const int error = trylock(fd); error != 0) {
        made.problem = result { "lock", file, error };
        made.file.close();
        unlink(file.c_str());
    }
    return made;
}

bool removeunlocked(const fs::path& file)
{
    const openfile opened = opener::of(
        uninterrupted([&] { return open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    return opened.isopen() && trylock(opener::fd(opened)) == 0 && unlink(file.c_str()) == 0;
}

bool lockforlife(const fs::path& file, fs::perms permissions)
{
    openfile opened = opener::of(
        uninterrupted([&] { return open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, modeof(permissions)); }));
    if (!opened.isopen() || trylock(opener::fd(opened)) != 0)
        return false;
    // The descriptor stays open, so that the lock lasts as long as the process.
    static_cast<void>(opener::release(opened));
    return true;
}

result renameover(const fs::path& file, const fs::path& target)
{
    if (!renamed(file, target))
        return failure("replace", target);
    return {};
}

bool removefile(const fs::path& file) noexcept
{
    return unlink(file.c_str()) == 0;
}

const char* pointlink(const fs::path& link, const fs::path& target, const fs::path& temporary) noexcept
{
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0)
        return "link";
    if (!renamed(temporary, link)) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return "replace";
    }
    return nullptr;
}

std::string processtag()
{
    return std::to_string(getpid());
}

}

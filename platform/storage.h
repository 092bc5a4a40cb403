#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The files the game keeps between runs, in the user's settings folder, and
// the files of runs it reads, records and links, and of the windows it
// counts: on the desktop in the POSIX file system
// (platform/posix/storage.cpp), in the page in the browser's local storage,
// which holds the settings folder's files alone (platform/web/storage.cpp).
namespace storage {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty
// when the environment names neither.
std::filesystem::path settingsfolder();
// Where the game keeps what it notes of its runs: $XDG_STATE_HOME when it is
// an absolute path, else $HOME/.local/state; empty when neither is named.
std::filesystem::path statefolder();

// The game's file of this name, in its own folder of the settings folder;
// empty when there is no settings folder.
inline std::filesystem::path gamefile(std::string_view name)
{
    const std::filesystem::path settings = settingsfolder();
    return settings.empty() ? settings : settings / "Nolv" / name;
}

// A file as the system saw it at one moment: one that another program
// writes or puts in its place since then has another device and inode,
// size or modification time.
struct filestamp {
    std::uintmax_t device { 0 };
    std::uintmax_t inode { 0 };
    std::intmax_t size { 0 };
    std::intmax_t seconds { 0 };
    long nanoseconds { 0 };

    bool operator==(const filestamp&) const = default;
};

// The stamp of the file, through a symbolic link; nothing when there is no
// file or the storage keeps no stamps (the page's local storage, whose
// entries are read again each time).
std::optional<filestamp> stampof(const std::filesystem::path& file);

// What a step on a file did: the step that failed (nullptr when none did),
// the file or folder it worked on and the system's error number.
struct result {
    const char* failed { nullptr };
    std::filesystem::path path {};
    int error { 0 };
    bool replaced { false };  // the new file stands, though a later step failed
    // The new file's stamp as it was put in place, where it was and the
    // storage keeps stamps: another program's file that took its place at
    // once after has another.
    std::optional<filestamp> stamp {};

    bool ok() const { return failed == nullptr; }
};

// The failed step in words: "cannot STEP FILE: REASON".
inline std::string describe(const result& r)
{
    return std::string("cannot ") + r.failed + " " + r.path.string() + ": " + std::strerror(r.error);
}

// What a file holds: nothing when it does not exist or could not be read
// (`problem` says which step failed then).
struct content {
    std::optional<std::string> bytes {};
    bool complete { true };  // false when the file is longer than the limit
    result problem {};
};

// The content of a regular file, at most its first limit bytes. A folder, a
// pipe or a device in its place is a problem, so that reading never blocks
// or runs without end; a missing file is none.
content readfile(const std::filesystem::path& file, std::size_t limit);

// Makes the missing folders of the file's path with mode 0700. A path too
// long for the system makes none; a folder that cannot be made leaves none of
// those made before it.
result makefolders(const std::filesystem::path& file);

// A name beside the file: a dot, the file's name and the suffix, hidden
// (".zem.dat.XXXXXX").
inline std::filesystem::path besidename(const std::filesystem::path& file, std::string_view suffix)
{
    std::string name = ".";
    name.append(file.filename().string()).append(".").append(suffix);
    return file.parent_path() / name;
}

// The lock file of the file: beside it, hidden like the temporary files of
// its replacements (".zem.dat.lock").
inline std::filesystem::path lockfile(const std::filesystem::path& file)
{
    return besidename(file, "lock");
}

// Asked every few milliseconds while another holds the lock, with the time
// waited so far: true waits on, false gives up.
using lockwaiter = std::function<bool(std::chrono::milliseconds waited)>;

// An exclusive lock among all who update the file, held while the object
// lives: its lock file, which is never removed, so that two holders never
// lock two different files. A lock that another holds is waited for as long
// as that one keeps it, be it slow or stopped, unless the waiter gives up;
// it is freed when its holder ends, however it ends.
class filelock final {
public:
    filelock(const std::filesystem::path& file, const lockwaiter& waiting);
    ~filelock();
    filelock(const filelock&) = delete;
    filelock& operator=(const filelock&) = delete;

    // Why the lock is not held; ok() when it is.
    const result& status() const { return m_status; }
    // Whether the waiter gave up while another held the lock.
    bool abandoned() const { return m_abandoned; }

private:
    int m_fd { -1 };
    result m_status {};
    bool m_abandoned { false };
};

// Told the bytes a file holds now, each time another program replaced it.
using changewatcher = std::function<void(std::string_view bytes)>;

// Has the watcher told of every change another program makes to the file
// from now on, for as long as this one runs, where the storage tells of
// them: the page's local storage, where the page's other tabs save with no
// lock that keeps their saves apart. True when it will be told; false where
// the storage tells of none (the desktop's files, whose lock keeps every
// save whole).
bool watchfile(const std::filesystem::path& file, changewatcher watcher);

// The copies of old files are numbered up to this; a folder holding them all
// takes no more.
constexpr int copy_limit = 999;

// The name of the old file's copy of this number: zem.dat.bak first, then
// zem.dat.bak.2, zem.dat.bak.3 and on.
inline std::filesystem::path copyname(const std::filesystem::path& target, int number)
{
    std::string name = target.string() + ".bak";
    if (number > 1)
        name.append(".").append(std::to_string(number));
    return name;
}

struct replacement {
    // Gives the old file a second name before the new one takes its place:
    // copyname's first free name; an existing copy is never written over.
    bool keepcopy { false };
    // Removes the temporary files that earlier replacements, killed midway,
    // left beside the file; only under the file's lock, where no replacement
    // of another process is under way.
    bool removestale { false };
};

// Replaces the file with these bytes, all or nothing: a failure leaves the
// old file as it was. Through a symbolic link the link's target is replaced
// and the link kept; the old file's mode, owner and group are kept. A file
// that may not be written, that is no regular file (a folder, a pipe, a
// device), or that has other hard links (which a replacement would part
// from it), is left as it is. Missing folders are made as
// makefolders makes them.
result replacefile(const std::filesystem::path& file, std::string_view bytes, replacement how = {});

// What an open file is: a regular file, or what a run or a setting is never
// read from.
enum class filekind { regular, folder, pipe, device, other };

// How many bytes a read or a write moved, and the system's error number when
// it stopped short of what was asked (0 when none did). A file that takes
// nothing more says ENOSPC, as a full disk does; one past its size limit
// says EFBIG.
struct moved {
    std::size_t bytes { 0 };
    int error { 0 };
};

// A file open for this program alone to read or write, closed when the
// object goes or is given another: moved, never copied. Its steps allocate
// nothing, so that an end at once may write with them.
class openfile final {
public:
    openfile() = default;
    ~openfile() { close(); }
    openfile(openfile&& other) noexcept
        : m_fd(other.release())
    {
    }
    openfile& operator=(openfile&& other) noexcept
    {
        if (this != &other) {
            close();
            m_fd = other.release();
        }
        return *this;
    }
    openfile(const openfile&) = delete;
    openfile& operator=(const openfile&) = delete;

    bool isopen() const { return m_fd >= 0; }
    // Closes the file now; nothing when it is not open.
    void close() noexcept;
    // The next bytes of the file, at most the block's size, into the block: 0
    // bytes and no error at its end.
    moved read(char* block, std::size_t size) noexcept;
    // Writes all the bytes where the file stands, unless it refuses the rest
    // (a full disk, a size limit); a signal does not stop it.
    moved write(std::string_view bytes) noexcept;
    // Cuts the file back to its first bytes, where the next write goes then:
    // false, with errno set, when it cannot be.
    bool cutback(std::uintmax_t length) noexcept;

private:
    friend struct opener;
    int release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

    int m_fd { -1 };
};

// A file opened to be read, and what it was when it was opened; when it
// could not be opened or looked at, a file that is not open and the problem
// (the step "read").
struct openedfile {
    openfile file {};
    filekind kind { filekind::other };
    std::uintmax_t size { 0 };
    result problem {};
};

// Opens the file to read it without waiting: a pipe that no one writes
// opens at once, as a device does, and a terminal does not become the
// program's. Symbolic links are followed.
openedfile openforreading(const std::filesystem::path& file);

// A file made for writing, when it was, and the step that failed when not.
struct madefile {
    openfile file {};
    result problem {};
};

// A new file of this name, made by this call alone: none stood there, not
// even a symbolic link, and no other call makes it too. It has these
// permissions less the umask, and this process holds an exclusive lock on it
// while it is open, so that removeunlocked leaves it: a lock refused ("lock")
// removes the file again, as a file that may be taken away at any time must
// not be written. A name that stands already fails "create" with EEXIST.
madefile createlocked(const std::filesystem::path& file, std::filesystem::perms permissions);

// Removes the file unless a process holds a lock on it: true when it went.
// A symbolic link of that name is left, and a pipe is never waited on.
bool removeunlocked(const std::filesystem::path& file);

// Takes an exclusive lock on the file, made with these permissions less the
// umask when it is missing, for as long as this process runs, without
// waiting: false when another holds it or the file cannot be opened. A
// symbolic link of that name is not followed. The lock goes when the process
// ends, however it ends.
bool lockforlife(const std::filesystem::path& file, std::filesystem::perms permissions);

// Gives the file the target's name in one step, in place of what stood
// there: on failure the step "replace" and the target.
result renameover(const std::filesystem::path& file, const std::filesystem::path& target);

// Removes the file's name; false, with errno set, when it cannot be.
bool removefile(const std::filesystem::path& file) noexcept;

// Makes link a symbolic link to target in one step: a link of the temporary
// name, made anew, is renamed over it, so that a reader finds the old link
// or the new one, never none. The step that failed, "link" (the temporary
// one) or "replace" (the link), with errno set, and then no temporary link
// is left; nullptr when it stands. Allocates nothing, so that an end at once
// may call it.
const char* pointlink(const std::filesystem::path& link, const std::filesystem::path& target,
    const std::filesystem::path& temporary) noexcept;

// What tells this process's own names beside a file from another's: on the
// desktop its process number.
std::string processtag();

}

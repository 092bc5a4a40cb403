/*
 * Finds the settings folder, reads small files up to a limit and replaces them by way of a
 * temporary file. A replacement makes the folders, writes and flushes the new bytes beside the
 * target, renames them over it and then flushes the folder, so a reader finds the old bytes or the
 * new, not a mixture. The first step that fails ends the chain and comes back as a writeresult
 * with its name, path and errno. The tempfile object cleans up on every way out.
 */
#include "platform/storage.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

namespace {

namespace fs = std::filesystem;

// Folders made for settings are the user's alone, as the XDG convention asks.
constexpr mode_t folder_mode = 0700;

fs::path absolutevariable(const char* name)
{
    const char* value = std::getenv(name);
    // A relative value counts as unset, since it would lead elsewhere with each working folder.
    if (!value || value[0] != '/')
        return {};
    return fs::path(value);
}

writeresult failure(const char* step, const fs::path& path)
{
    // Takes errno as it stands, so it must be called before anything else can change it.
    return writeresult { step, path, errno };
}

// Makes the folder unless it exists; a file of that name is a failure.
writeresult makefolder(const fs::path& folder)
{
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return {};
        // stat succeeded and set no error, so the reason is supplied here.
        errno = ENOTDIR;
        return failure("make the folder", folder);
    }
    if (errno != ENOENT || mkdir(folder.c_str(), folder_mode) != 0)
        return failure("make the folder", folder);
    return {};
}

// Makes every missing folder from the root down to this one.
writeresult makefolders(const fs::path& folder)
{
    fs::path prefix;
    // For /a/b the prefix runs through /, /a and /a/b; parents must come first because mkdir makes
    // only one level.
    for (const fs::path& part : folder) {
        prefix /= part;
        if (prefix == prefix.root_path())
            continue;
        if (writeresult made = makefolder(prefix); !made.ok())
            return made;
    }
    return {};
}

bool writeall(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // A write may take only part: of 100 bytes it may accept 60, and the next turn offers the
        // other 40. A signal before any byte moved just repeats the call.
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file beside the one it will replace; removed unless it was renamed.
class tempfile final {
public:
    explicit tempfile(const fs::path& target)
        : m_name((target.parent_path() / ".").string())  // a hidden name: .zem.dat.XXXXXX
    {
        // The path ends in "/." here, so /a/zem.dat becomes /a/.zem.dat.XXXXXX. Staying in the
        // target's folder keeps the rename within one file system, where it is a single step.
        m_name += target.filename().string();
        m_name += ".XXXXXX";
        // Replaces the X's in m_name itself, so from here on it is the real name that the rename
        // and the destructor use.
        m_fd = mkostemp(m_name.data(), O_CLOEXEC);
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

    bool closefile()
    {
        const int fd = m_fd;
        // Forgotten before the close, even one that fails, so the destructor can't close a number
        // that may by then belong to another file.
        m_fd = -1;
        return close(fd) == 0;
    }
    bool renameto(const fs::path& target)
    {
        if (rename(m_name.c_str(), target.c_str()) != 0)
            return false;
        // The temporary name is gone, so the destructor has nothing to unlink.
        m_linked = false;
        return true;
    }

private:
    std::string m_name;
    int m_fd { -1 };
    bool m_linked { false };  // the temporary name still stands in the folder
};

writeresult syncfolder(const fs::path& folder)
{
    // The rename changed the folder, not the file's data, so flushing the file alone would not
    // make the new name last through a crash.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failure("open the folder", folder);
    const bool synced = fsync(fd) == 0;
    // close may overwrite the error of fsync, so it is kept and put back.
    const int error = errno;
    close(fd);
    if (!synced) {
        errno = error;
        return failure("flush the folder", folder);
    }
    return {};
}

}

fs::path settingsfolder()
{
    if (fs::path config = absolutevariable("XDG_CONFIG_HOME"); !config.empty())
        return config;
    if (fs::path home = absolutevariable("HOME"); !home.empty())
        return home / ".config";
    return {};
}

std::optional<std::string> readfile(const fs::path& file, std::size_t limit)
{
    // Without O_NONBLOCK, opening a pipe that no one writes would hang before the check below
    // could refuse it.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string content;
    char block[4096];
    while (content.size() < limit) {
        // Asks for no more than the limit leaves: with 5000, first 4096 bytes, then 904. A longer
        // file is cut there without a sign to the caller.
        const ssize_t got = read(fd, block, std::min(sizeof block, limit - content.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        content.append(block, static_cast<std::size_t>(got));
    }
    close(fd);
    return content;
}

writeresult replacefile(const fs::path& file, std::string_view bytes)
{
    const fs::path folder = file.parent_path();
    if (writeresult made = makefolders(folder); !made.ok())
        return made;
    // A file that the user may not write, read-only or unreadable, is kept
    // as it is rather than renamed over.
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return failure("write to", file);
    // On an early return the result is built before this object's destructor runs, so closing and
    // unlinking can't disturb the errno it recorded.
    tempfile temp(file);
    if (!temp.opened())
        return failure("create a temporary file", temp.name());
    if (!writeall(temp.fd(), bytes))
        return failure("write", temp.name());
    // The bytes must reach the disk before the rename, or a crash could leave the file's name on
    // incomplete data.
    if (fsync(temp.fd()) != 0)
        return failure("flush", temp.name());
    if (!temp.closefile())
        return failure("close", temp.name());
    if (!temp.renameto(file))
        return failure("rename the temporary file over", file);
    // A failure from here comes after the rename: the new bytes already stand under the file's
    // name.
    return syncfolder(folder);
}

}

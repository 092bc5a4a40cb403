#include "runs/runfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// The bytes of an open file, a block at a time. A failed read gives no
// block, which the reader tells from the end of the file, and keeps the
// system's error.
class fileblocks {
public:
    explicit fileblocks(int fd)
        : m_fd(fd)
    {
    }

    int error() const { return m_error; }

    std::optional<std::string_view> operator()()
    {
        ssize_t got = 0;
        do
            got = read(m_fd, m_block.data(), m_block.size());
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            m_error = errno;
            return std::nullopt;
        }
        return std::string_view(m_block.data(), static_cast<std::size_t>(got));
    }

private:
    int m_fd;
    int m_error { 0 };
    std::array<char, 65536> m_block {};
};

// What keeps a text of this size from being a run; nothing for a size a run
// can have.
std::string unfitsize(std::uintmax_t size)
{
    if (size == 0)
        return "is empty";
    if (size > runtext_limit)
        return "is larger than " + std::to_string(runtext_limit >> 20) + " MB, more than any run";
    return {};
}

// What keeps a file of this kind from being a run; nothing for a regular
// file of a size a run can have.
std::string unfit(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return "is a folder, not a file";
    if (S_ISFIFO(status.st_mode))
        return "is a pipe, not a file";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return "is a device, not a file";
    if (!S_ISREG(status.st_mode))
        return "is not a regular file";
    return unfitsize(static_cast<std::uintmax_t>(status.st_size));
}

// The run the blocks give, or why the named text is none.
std::optional<runscript> readnamed(const runblocks& blocks, const std::string& name, std::string& why)
{
    std::optional<runscript> run = readrun(blocks, why);
    if (!run)
        why = name + ":" + why;
    else if (run->cut)
        run->cut = name + ":" + *run->cut;
    return run;
}

// The file at path opened, when it is one a run can be in: a regular file
// of a size a run can have; -1 and why otherwise.
int openrun(const std::string& path, std::string& why)
{
    // Not blocking: a pipe without a writer opens at once, and is refused.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = path + ": cannot be read: " + std::strerror(errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0)
        why = path + ": cannot be read: " + std::strerror(errno);
    else if (const std::string wrong = unfit(status); !wrong.empty())
        why = path + ": " + wrong;
    else
        return fd;
    close(fd);
    return -1;
}

// The bytes of an open file, up to the end, or nothing and why; a file that
// grew past any run's size while it was read is refused as larger.
std::optional<std::string> readall(int fd, const std::string& path, std::string& why)
{
    fileblocks blocks(fd);
    std::string text;
    for (std::optional<std::string_view> block = blocks(); block; block = blocks()) {
        if (block->empty())
            return text;
        text += *block;
        if (const std::string wrong = unfitsize(text.size()); !wrong.empty()) {
            why = path + ": " + wrong;
            return std::nullopt;
        }
    }
    why = path + ": cannot be read: " + std::strerror(blocks.error());
    return std::nullopt;
}

}

std::optional<runscript> readrunfile(const std::string& path, std::string& why)
{
    const int fd = openrun(path, why);
    if (fd < 0)
        return std::nullopt;
    fileblocks bytes(fd);
    std::optional<runscript> run = readnamed(std::ref(bytes), path, why);
    if (!run && bytes.error())
        why += std::string(": ") + std::strerror(bytes.error());
    close(fd);
    return run;
}

std::optional<std::string> readrunfiletext(const std::string& path, std::string& why)
{
    const int fd = openrun(path, why);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text = readall(fd, path, why);
    close(fd);
    return text;
}

std::optional<runscript> readrunbytes(const std::string& name, std::size_t size, std::string_view bytes, std::string& why)
{
    if (const std::string wrong = unfitsize(size); !wrong.empty()) {
        why = name + ": " + wrong;
        return std::nullopt;
    }
    // The whole text is one block, then the end.
    std::optional<std::string_view> rest = bytes;
    return readnamed([&rest] { return std::exchange(rest, std::string_view()); }, name, why);
}

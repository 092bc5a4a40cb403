#include "runs/runfile.h"

#include "platform/storage.h"

#include <array>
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
    explicit fileblocks(storage::openfile& file)
        : m_file(file)
    {
    }

    int error() const { return m_error; }

    std::optional<std::string_view> operator()()
    {
        const storage::moved got = m_file.read(m_block.data(), m_block.size());
        if (got.error != 0) {
            m_error = got.error;
            return std::nullopt;
        }
        return std::string_view(m_block.data(), got.bytes);
    }

private:
    storage::openfile& m_file;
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

// What keeps a file of this kind and size from being a run; nothing for a
// regular file of a size a run can have.
std::string unfit(storage::filekind kind, std::uintmax_t size)
{
    switch (kind) {
    case storage::filekind::regular:
        return unfitsize(size);
    case storage::filekind::folder:
        return "is a folder, not a file";
    case storage::filekind::pipe:
        return "is a pipe, not a file";
    case storage::filekind::device:
        return "is a device, not a file";
    case storage::filekind::other:
        break;
    }
    return "is not a regular file";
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
// of a size a run can have; a file not open and why otherwise. Nothing waits
// on a pipe without a writer: it opens at once, and is refused.
storage::openfile openrun(const std::string& path, std::string& why)
{
    storage::openedfile opened = storage::openforreading(path);
    if (!opened.problem.ok())
        why = path + ": cannot be read: " + std::strerror(opened.problem.error);
    else if (const std::string wrong = unfit(opened.kind, opened.size); !wrong.empty())
        why = path + ": " + wrong;
    else
        return std::move(opened.file);
    return {};
}

// The bytes of an open file, up to the end, or nothing and why; a file that
// grew past any run's size while it was read is refused as larger.
std::optional<std::string> readall(storage::openfile& file, const std::string& path, std::string& why)
{
    fileblocks blocks(file);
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
    storage::openfile file = openrun(path, why);
    if (!file.isopen())
        return std::nullopt;
    fileblocks bytes(file);
    std::optional<runscript> run = readnamed(std::ref(bytes), path, why);
    if (!run && bytes.error())
        why += std::string(": ") + std::strerror(bytes.error());
    return run;
}

std::optional<std::string> readrunfiletext(const std::string& path, std::string& why)
{
    storage::openfile file = openrun(path, why);
    if (!file.isopen())
        return std::nullopt;
    return readall(file, path, why);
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

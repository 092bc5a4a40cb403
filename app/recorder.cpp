#include "app/recorder.h"

#include "platform/storage.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

namespace fs = std::filesystem;

// How long a line may wait in memory.
constexpr std::chrono::seconds flush_period { 1 };

void report(const storage::result& failure)
{
    std::fprintf(stderr, "zem: the run is not recorded: %s\n", storage::describe(failure).c_str());
}

// The step on the file that just failed, with the system's error.
storage::result failed(const char* step, const fs::path& file)
{
    return { step, file, errno };
}

// A new file in the file's folder that takes the file's place at once.
std::FILE* replacement(const fs::path& file)
{
    if (const storage::result made = storage::makefolders(file); !made.ok()) {
        report(made);
        return nullptr;
    }
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        report(failed("create", temporary));
        return nullptr;
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        report(failed("replace", file));
        unlink(temporary.c_str());
        close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "w");
    if (!stream) {
        report(failed("write", file));
        close(fd);
    }
    return stream;
}

std::FILE* openrecording(const fs::path& file, bool replace)
{
    if (replace)
        return replacement(file);
    std::FILE* stream = std::fopen(file.c_str(), "we");
    if (!stream)
        report(failed("write", file));
    return stream;
}

}

recorder::recorder(fs::path file, bool replace, const runheader& header)
    : m_path(std::move(file))
    , m_file(openrecording(m_path, replace), std::fclose)
    , m_flushed(std::chrono::steady_clock::now())
{
    write(headerlines(header));
}

recorder::~recorder()
{
    // A run ended before its first pulse still names a last pulse.
    write(endline(std::max(m_pulses, 1L)));
}

void recorder::note(runevent event)
{
    // A run that goes unrecorded keeps nothing, however long it lasts.
    if (!m_file)
        return;
    event.pulse = m_pulses + 1;
    m_coming += eventline(event);
}

void recorder::pulsed()
{
    ++m_pulses;
    if (!m_file)
        return;
    m_ready += std::exchange(m_coming, {});
    if (std::chrono::steady_clock::now() - m_flushed >= flush_period)
        flush();
}

void recorder::write(const std::string& lines)
{
    if (!m_file)
        return;
    m_ready += lines;
    flush();
}

void recorder::flush()
{
    m_flushed = std::chrono::steady_clock::now();
    if (!m_file || m_ready.empty())
        return;
    const std::string lines = std::exchange(m_ready, {});
    if (std::fwrite(lines.data(), 1, lines.size(), m_file.get()) != lines.size() || std::fflush(m_file.get()) != 0) {
        std::fprintf(stderr, "zem: the run is no longer recorded: %s\n",
            storage::describe(failed("write", m_path)).c_str());
        m_file.reset();
        m_coming.clear();
    }
}

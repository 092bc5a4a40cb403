#include "app/runwriter.h"

#include "app/runsfolder.h"
#include "platform/storage.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// How long a line may wait in memory.
constexpr std::chrono::seconds flush_period { 1 };
// What a run keeps free of its bound for its end line.
constexpr std::size_t end_room = 32;
void report(const storage::result& failure)
{
    std::fprintf(stderr, "zem: the run is not recorded: %s\n", storage::describe(failure).c_str());
}

// The step on the file that just failed, with the system's error.
storage::result failed(const char* step, const fs::path& file)
{
    return { step, file, errno };
}

// All the bytes to the file, as the system takes them; false when it does not.
bool writewhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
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

// A file that did not exist, never reached through a link.
std::FILE* newfile(const fs::path& file)
{
    std::FILE* stream = runsfolder::createnew(file);
    if (!stream)
        report(failed("create", file));
    return stream;
}

// A new file of the runs folder, whose path becomes the run's.
std::FILE* newrun(fs::path& path)
{
    runsfolder::newrun made = runsfolder::create(path);
    if (!made.stream)
        report(made.problem);
    path = made.path;
    return made.stream;
}

// The run's file; none for a run in memory, which is named as a new run of
// the runs folder would be.
std::FILE* openrun(runplace::kind what, fs::path& path)
{
    switch (what) {
    case runplace::kind::newfile:
        return newfile(path);
    case runplace::kind::oldrun:
        return replacement(path);
    case runplace::kind::runsfolder:
        return newrun(path);
    case runplace::kind::memory:
        path = "zem-" + runsfolder::stamp() + runsfolder::run_extension;
        return nullptr;
    }
    return nullptr;
}

}

runwriter::runwriter(const runplace& place, const runheader& header)
    : m_path(place.path)
    , m_file(openrun(place.what, m_path), std::fclose)
    , m_flushed(std::chrono::steady_clock::now())
{
    if (place.what == runplace::kind::memory)
        m_memory.emplace();
    if (place.what == runplace::kind::runsfolder && m_file)
        m_last.emplace(m_path);
    write(headerlines(header));
    if (m_file)
        finishonending(this);
}

runwriter::~runwriter()
{
    {
        // The end line goes to the file once: here, or by an end at once before.
        const auto held = holdending();
        write(ending());
        finishonending(nullptr);
    }
    if (!m_file || !m_last)
        return;
    if (const storage::result marked = m_last->mark(); !marked.ok())
        std::fprintf(stderr, "zem: the run is kept in %s, but not as the last run: %s\n", m_path.c_str(),
            storage::describe(marked).c_str());
}

// A run ended before its first pulse still names a last pulse.
long runwriter::lastpulse() const
{
    return std::max(m_pulses, 1L);
}

std::string runwriter::ending() const
{
    return endline(lastpulse());
}

// The file's descriptor takes what the stream has already written, so the
// lines ready and the end line follow it there; the run then ended, as the
// last run.
void runwriter::finish() noexcept
{
    if (!m_file)
        return;
    const int fd = fileno(m_file.get());
    if (writewhole(fd, m_ready) && writewhole(fd, endlineat(lastpulse()).text()) && m_last)
        m_last->make();
}

std::optional<std::string> runwriter::sofar(storage::result& problem)
{
    flush();
    if (!writing()) {
        problem = { "write", m_path, EIO };
        return std::nullopt;
    }
    if (m_memory)
        return *m_memory + ending();
    const storage::content text = storage::readfile(m_path, runtext_limit);
    problem = text.problem;
    if (problem.ok() && (!text.bytes || !text.complete))
        problem = { "read", m_path, text.bytes ? EFBIG : ENOENT };
    if (!problem.ok())
        return std::nullopt;
    return *text.bytes + ending();
}

void runwriter::note(runevent event)
{
    // A run that goes unwritten keeps nothing, however long it lasts.
    if (!writing())
        return;
    event.pulse = m_pulses + 1;
    m_coming += eventline(event);
}

void runwriter::pulsed()
{
    const auto held = holdending();
    if (writing() && m_length + m_coming.size() + end_room > runtext_limit) {
        flush();
        std::fprintf(stderr, "zem: the run is no longer recorded: it has reached %zu MB, the most a recording holds\n",
            runtext_limit >> 20);
        stop();
    }
    // The pulse counts once its events are ready: memory that runs out on the
    // way leaves the run ended at the pulse before.
    if (writing()) {
        m_ready += m_coming;
        m_length += m_coming.size();
    }
    m_coming.clear();
    ++m_pulses;
    if (writing() && std::chrono::steady_clock::now() - m_flushed >= flush_period)
        flush();
}

void runwriter::write(const std::string& lines)
{
    const auto held = holdending();
    if (!writing())
        return;
    m_ready += lines;
    m_length += lines.size();
    flush();
}

void runwriter::stop()
{
    const auto held = holdending();
    m_file.reset();
    m_memory.reset();
    m_coming.clear();
}

void runwriter::flush()
{
    const auto held = holdending();
    m_flushed = std::chrono::steady_clock::now();
    if (!writing() || m_ready.empty())
        return;
    if (m_memory) {
        *m_memory += m_ready;
        m_ready.clear();
        return;
    }
    const bool written = std::fwrite(m_ready.data(), 1, m_ready.size(), m_file.get()) == m_ready.size()
        && std::fflush(m_file.get()) == 0;
    const int error = errno;
    m_ready.clear();
    if (written)
        return;
    // Nothing more goes to the file, not even at an end at once.
    stop();
    std::fprintf(stderr, "zem: the run is no longer recorded: %s\n",
        storage::describe({ "write", m_path, error }).c_str());
}

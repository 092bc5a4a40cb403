#include "runs/runwriter.h"

#include "platform/storage.h"
#include "runs/runsfolder.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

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

// The pulse a line starts with, and whether it is the end line; a pulse of 0
// for a line of the header.
struct linepulse {
    long pulse { 0 };
    bool end { false };
};

linepulse pulseof(std::string_view line) noexcept
{
    linepulse found;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), found.pulse);
    if (error != std::errc())
        return {};
    found.end = std::string_view(rest, static_cast<std::size_t>(line.data() + line.size() - rest)).starts_with(" end");
    return found;
}

// Where the line before the one at start begins.
std::size_t linebefore(std::string_view lines, std::size_t start) noexcept
{
    const std::size_t feed = start < 2 ? std::string_view::npos : lines.rfind('\n', start - 2);
    return feed == std::string_view::npos ? 0 : feed + 1;
}

// Where the lines of the pulse of the line at start begin, those before it
// included.
std::size_t pulsestart(std::string_view lines, std::size_t start) noexcept
{
    const long pulse = pulseof(lines.substr(start)).pulse;
    while (start > 0 && pulseof(lines.substr(linebefore(lines, start))).pulse == pulse)
        start = linebefore(lines, start);
    return start;
}

// The run's new file, said in one line when it cannot be made.
storage::openfile opened(runsfolder::newrun& made)
{
    if (!made.file.isopen())
        report(made.problem);
    return std::move(made.file);
}

// A new file beside the old run that takes its place at once.
storage::openfile replacement(const fs::path& file)
{
    runsfolder::newrun made = runsfolder::createbeside(file);
    storage::openfile opening = opened(made);
    if (!opening.isopen())
        return opening;
    if (const storage::result replaced = storage::renameover(made.path, file); !replaced.ok()) {
        report(replaced);
        storage::removefile(made.path);
        return {};
    }
    return opening;
}

// A new file of the runs folder, whose path becomes the run's.
storage::openfile newrun(fs::path& path)
{
    runsfolder::newrun made = runsfolder::create(path);
    path = made.path;
    return opened(made);
}

// The run's file; none for a run in memory, which is named as a new run of
// the runs folder would be.
storage::openfile openrun(runplace::kind what, fs::path& path)
{
    switch (what) {
    case runplace::kind::newfile: {
        runsfolder::newrun made = runsfolder::createnew(path);
        return opened(made);
    }
    case runplace::kind::oldrun:
        return replacement(path);
    case runplace::kind::runsfolder:
        return newrun(path);
    case runplace::kind::memory:
        path = "zem-" + runsfolder::stamp() + runsfolder::run_extension;
        return {};
    }
    return {};
}

}

runwriter::runwriter(const runplace& place, const runheader& header)
    : m_path(place.path)
    , m_file(openrun(place.what, m_path))
    , m_flushed(std::chrono::steady_clock::now())
{
    if (place.what == runplace::kind::memory)
        m_memory.emplace();
    if (place.what == runplace::kind::runsfolder && m_file.isopen())
        m_last.emplace(m_path);
    write(headerlines(header));
    if (m_file.isopen())
        finishonending(this);
}

runwriter::~runwriter()
{
    // Events after the last pulse, as a quit in the pulse of a key leaves
    // them, end the run as a pulse of their own.
    if (pending())
        pulsed();
    {
        // The end line goes to the file once: here, or by an end at once before.
        const auto held = holdending();
        write(ending());
        finishonending(nullptr);
    }
    const bool ended = m_file.isopen();
    stop();
    if (!ended || !m_last)
        return;
    if (const storage::result marked = m_last->mark(); !marked.ok())
        std::fprintf(stderr, "zem: the run is kept in %s, but not as the last run: %s\n", m_path.c_str(),
            storage::describe(marked).c_str());
}

// A run ended before its first pulse still names a last pulse; events
// after the last pulse end it as a pulse of their own.
long runwriter::lastpulse() const
{
    return std::max(m_pulses + (pending() ? 1 : 0), 1L);
}

std::string runwriter::ending() const
{
    return endline(lastpulse());
}

// The lines ready, the events after the last pulse and the end line go to
// the file; the run then ended, as the last run.
void runwriter::finish() noexcept
{
    if (!m_file.isopen())
        return;
    if (!writelines(m_ready) && !writelines(m_coming) && !writelines(endlineat(lastpulse()).text()) && m_last)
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
    const auto held = holdending();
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
    m_file.close();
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
    const std::optional<long> kept = writelines(m_ready);
    const int error = errno;
    m_ready.clear();
    if (!kept)
        return;
    // Nothing more goes to the file, not even at an end at once.
    stop();
    const std::string why = storage::describe({ "write", m_path, error });
    if (*kept > 0)
        std::fprintf(stderr, "zem: the run is recorded up to pulse %ld: %s\n", *kept, why.c_str());
    else
        std::fprintf(stderr, "zem: the run is not recorded: %s\n", why.c_str());
}

std::optional<long> runwriter::writelines(std::string_view lines) noexcept
{
    const storage::moved put = m_file.write(lines);
    if (put.error == 0) {
        m_written += put.bytes;
        return std::nullopt;
    }
    // The first line the file did not take whole, and the last pulse it holds whole then.
    const std::size_t feed = lines.substr(0, put.bytes).rfind('\n');
    std::size_t start = feed == std::string_view::npos ? 0 : feed + 1;
    const linepulse cut = pulseof(lines.substr(start));
    long kept = cut.end ? cut.pulse : cut.pulse - 1;
    if (!cut.end && cut.pulse > 0)
        start = pulsestart(lines, start);
    // A cut within the header or the first pulse keeps nothing of the run;
    // room for the end line is made by leaving out the last pulses' lines.
    while (cut.pulse > 0 && kept > 0 && m_file.cutback(m_written + start)) {
        if (m_file.write(endlineat(kept).text()).error == 0) {
            m_written += start + endlineat(kept).size;
            errno = put.error;
            return kept;
        }
        if (start == 0)
            break;
        start = pulsestart(lines, linebefore(lines, start));
        kept = pulseof(lines.substr(start)).pulse - 1;
    }
    // A file that cannot be cut back keeps a cut line, which a reader leaves out.
    m_file.cutback(m_written);
    errno = put.error;
    return cut.pulse > 0 ? kept : 0;
}

/*
 * Writes a run to its file in step with the game's pulses. A noted event waits in m_coming under
 * the number of the next pulse; pulsed moves it to m_ready, and flush hands m_ready to the file
 * about once a second. The destructor adds the end line and leaves out events still in m_coming.
 * An empty m_file means the run goes unrecorded, after a failed opening or a failed write, and the
 * other methods then write nothing.
 */
#include "app/recorder.h"

#include "app/runsfolder.h"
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
    // Takes errno as it stands, so it must be called right after the failing step, before a
    // cleanup such as unlink or close can change it.
    return { step, file, errno };
}

// A new file in the file's folder that takes the file's place at once.
std::FILE* replacement(const fs::path& file)
{
    if (const storage::result made = storage::makefolders(file); !made.ok()) {
        report(made);
        return nullptr;
    }
    // mkostemp writes over the six X in place. The temporary file lies in the same folder because
    // rename cannot cross file systems.
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        report(failed("create", temporary));
        return nullptr;
    }
    // The rename comes before anything is written: a recorder still writing to the old file goes
    // on in that file, which has lost its name.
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

std::FILE* openrecording(recordplace::kind what, fs::path& path)
{
    switch (what) {
    case recordplace::kind::newfile:
        return newfile(path);
    case recordplace::kind::recording:
        return replacement(path);
    case recordplace::kind::runsfolder:
        return newrun(path);
    }
    return nullptr;
}

}

// m_path has to be initialised before m_file, since openrecording reads the path and, for the runs
// folder, replaces it with the one made.
recorder::recorder(const recordplace& place, const runheader& header)
    : m_path(place.path)
    , m_inrunsfolder(place.what == recordplace::kind::runsfolder)
    , m_file(openrecording(place.what, m_path), std::fclose)
    , m_flushed(std::chrono::steady_clock::now())
{
    write(headerlines(header));
}

recorder::~recorder()
{
    write(ending());
    // A run whose writing failed has lost m_file by now, so it is not marked as the last run.
    if (!m_file || !m_inrunsfolder)
        return;
    if (const storage::result marked = runsfolder::marklast(m_path); !marked.ok())
        std::fprintf(stderr, "zem: the run is kept in %s, but not as the last run: %s\n", m_path.c_str(),
            storage::describe(marked).c_str());
}

// A run ended before its first pulse still names a last pulse.
std::string recorder::ending() const
{
    return endline(std::max(m_pulses, 1L));
}

void recorder::copyto(const fs::path& file)
{
    if (!m_file)
        return;
    // The copy is read back through the path, so waiting lines must reach the file first. The end
    // line goes to the copy alone, and the recording carries on.
    flush();
    const storage::content sofar = storage::readfile(m_path, runtext_limit);
    storage::result written = sofar.problem;
    if (written.ok() && (!sofar.bytes || !sofar.complete))
        written = { "read", m_path, sofar.bytes ? EFBIG : ENOENT };
    if (written.ok())
        written = storage::replacefile(file, *sofar.bytes + ending());
    if (!written.ok() && !written.replaced)
        std::fprintf(stderr, "zem: the run is not kept with its ranking entry: %s\n", storage::describe(written).c_str());
}

void recorder::note(runevent event)
{
    // A run that goes unrecorded keeps nothing, however long it lasts.
    if (!m_file)
        return;
    // An event noted after 41 pulses belongs to pulse 42.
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
    // The time is set even when nothing waits, so the next period counts from this check.
    m_flushed = std::chrono::steady_clock::now();
    if (!m_file || m_ready.empty())
        return;
    const std::string lines = std::exchange(m_ready, {});
    if (std::fwrite(lines.data(), 1, lines.size(), m_file.get()) != lines.size() || std::fflush(m_file.get()) != 0) {
        std::fprintf(stderr, "zem: the run is no longer recorded: %s\n",
            storage::describe(failed("write", m_path)).c_str());
        // Closing the file here turns later calls into no-ops; the message above needs errno, so
        // it comes first.
        m_file.reset();
        m_coming.clear();
    }
}

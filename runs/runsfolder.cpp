#include "runs/runsfolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace runsfolder {

namespace {

namespace fs = std::filesystem;

// How many runs are kept, and for how long.
constexpr std::size_t kept_runs = 50;
constexpr std::chrono::hours kept_for { 24 * 30 };
// Two zems started in the same millisecond number their names from 2 up.
constexpr int name_tries = 100;
// A run file may be read by all, as any new file.
constexpr fs::perms run_mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
    | fs::perms::others_read;

// The nth name of those that start alike: the start alone for the first,
// then -2, -3 and on.
std::string numbered(const std::string& start, int n)
{
    std::string name = start;
    if (n > 1)
        name.append("-").append(std::to_string(n));
    return name;
}

// The name of the nth run started at that time.
std::string runname(const std::string& started, int n)
{
    return numbered(started, n) + run_extension;
}

}

std::string stamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    // Formatted by hand: the page's C library would bring a whole strftime for these six numbers.
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    return text;
}

namespace {

struct run {
    fs::path path;
    fs::file_time_type written;
};

// The runs of the folder, newest first: its regular files with the runs' extension.
std::vector<run> runsof(const fs::path& folder)
{
    std::vector<run> runs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code status;
        if (entry.path().extension() == run_extension && entry.is_regular_file(status) && !entry.is_symlink(status))
            runs.push_back({ entry.path(), entry.last_write_time(status) });
    }
    std::sort(runs.begin(), runs.end(), [](const run& a, const run& b) { return a.written > b.written; });
    return runs;
}

}

fs::path folder()
{
    const fs::path state = storage::statefolder();
    return state.empty() ? state : state / "zem" / "runs";
}

fs::path lastrun(const fs::path& folder)
{
    return folder.parent_path() / "last.zemrec";
}

newrun createnew(const fs::path& file)
{
    storage::madefile made = storage::createlocked(file, run_mode);
    return { .path = file, .file = std::move(made.file), .problem = made.problem };
}

namespace {

// The first of the names, numbered from 1, that no file has yet.
newrun createfirstfree(const std::function<fs::path(int n)>& name)
{
    newrun made;
    for (int n = 1; n <= name_tries; ++n) {
        made = createnew(name(n));
        if (made.file.isopen() || made.problem.error != EEXIST)
            return made;
    }
    return made;
}

}

newrun create(const fs::path& folder)
{
    if (storage::result made = storage::makefolders(folder / "run"); !made.ok())
        return { .problem = made };
    const std::string started = stamp();
    return createfirstfree([&](int n) { return folder / runname(started, n); });
}

newrun createbeside(const fs::path& file)
{
    if (storage::result made = storage::makefolders(file); !made.ok())
        return { .problem = made };
    const std::string process = storage::processtag();
    return createfirstfree([&](int n) { return storage::besidename(file, numbered(process, n)); });
}

void prune(const fs::path& folder)
{
    std::error_code error;
    const fs::path last = fs::read_symlink(lastrun(folder), error).filename();
    const auto oldest = fs::file_time_type::clock::now() - kept_for;
    const std::vector<run> runs = runsof(folder);
    for (std::size_t i = 0; i < runs.size(); ++i)
        if ((i >= kept_runs || runs[i].written < oldest) && runs[i].path.filename() != last)
            storage::removeunlocked(runs[i].path);
}

lastlink::lastlink(const fs::path& run)
    : m_run(run.parent_path().filename() / run.filename())
    , m_last(lastrun(run.parent_path()))
    , m_temporary(m_last.string() + "." + storage::processtag())
{
}

const char* lastlink::make() const noexcept
{
    return storage::pointlink(m_last, m_run, m_temporary);
}

storage::result lastlink::mark() const
{
    const char* failed = make();
    const int error = errno;
    if (!failed)
        return {};
    return { failed, std::string_view(failed) == "link" ? m_temporary : m_last, error };
}

}

#include "app/session.h"

#include "platform/settings.h"
#include "platform/storage.h"
#include "ranking/rankingfile.h"
#include "runs/rankedruns.h"
#include "runs/runfile.h"
#include "runs/runsfolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The test switch that logs every pulse's state.
constexpr const char* state_log_variable = "ZEM_STATE_LOG";

std::optional<runscript> readwatched(const std::string& path, const runreader& read)
{
    std::string why;
    std::optional<runscript> run = read(path, why);
    if (!run)
        std::fprintf(stderr, "zem: %s\n", why.c_str());
    else if (run->cut)
        std::fprintf(stderr, "zem: %s\n", run->cut->c_str());
    return run;
}

// The first words of a run file of zem, of any version.
constexpr std::string_view run_start = "recording ";
constexpr std::string_view run_program = " zem ";

// Whether a file's first bytes are those of a run file of zem.
bool isrun(std::string_view start)
{
    const std::string_view line = start.substr(0, start.find('\n'));
    if (!line.starts_with(run_start))
        return false;
    const std::size_t program = line.find(' ', run_start.size());
    return program != std::string_view::npos && line.substr(program).starts_with(run_program);
}

// The file the command line names to write the run in: a new one, or a run
// file of zem, which the run replaces. Anything else there, and a file that
// cannot be looked at, is left as it is, with one line on standard error.
std::optional<runplace> namedrun(const std::filesystem::path& file)
{
    const auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "zem: cannot record in %s: %s\n", file.c_str(), why.c_str());
        return std::nullopt;
    };
    std::error_code error;
    const std::filesystem::file_status there = std::filesystem::status(file, error);
    if (there.type() == std::filesystem::file_type::not_found)
        return runplace { runplace::kind::newfile, file };
    if (error)
        return refuse(error.message());
    if (!std::filesystem::is_regular_file(there))
        return refuse("it is no regular file (a folder, a FIFO or a device), and it is left as it is");
    const storage::content start = storage::readfile(file, run_start.size() + 64);
    if (!start.problem.ok())
        return refuse(storage::describe(start.problem));
    if (!start.bytes || !isrun(*start.bytes))
        return refuse("it is not a recording of zem, and it is left as it is");
    return runplace { runplace::kind::oldrun, file };
}

// A new run of the runs folder; the runs kept too long go first. Without a
// state folder (the page has none) the run is kept in memory.
runplace newrun()
{
    const std::filesystem::path folder = runsfolder::folder();
    if (folder.empty())
        return runplace { runplace::kind::memory, {} };
    runsfolder::prune(folder);
    return runplace { runplace::kind::runsfolder, folder };
}

// The kept run of the ranking's entry at this place, 1 to 10.
std::optional<std::string> rankwatched(int place)
{
    ranking records;
    loadranking(records);
    const record& entry = records[place - 1];
    const std::filesystem::path run = rankedrun(records, place - 1);
    std::error_code error;
    if (run.empty() || !std::filesystem::exists(run, error)) {
        std::fprintf(stderr, "zem: entry %d of the ranking (%d by %s) has no recorded run\n", place, entry.score,
            shownbytes(entry.name).c_str());
        return std::nullopt;
    }
    return run.string();
}

}

std::optional<runsession> opensession(const commandline& line, const runreader& read)
{
    runsession session;
    readsettings();
    if (const char* log = std::getenv(state_log_variable); log && *log)
        session.statelog = log;
    std::optional<std::string> watched = line.watch;
    if (line.watchrank && !(watched = rankwatched(*line.watchrank)))
        return std::nullopt;
    if (watched) {
        session.watch = readwatched(*watched, read);
        if (!session.watch)
            return std::nullopt;
        holdwatchedranking(*session.watch);
        return session;
    }
    if (line.runfile) {
        if (!(session.writeto = namedrun(*line.runfile)))
            return std::nullopt;
    } else if (!line.unwritten && keptsettings().writeruns) {
        session.writeto = newrun();
    }
    return session;
}

void holdwatchedranking(const runscript& run)
{
    ranking start;
    defaultranking(start);
    holdranking(run.header ? run.header->start : start);
}

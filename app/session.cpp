#include "app/session.h"

#include "app/runfile.h"
#include "platform/storage.h"
#include "ranking/rankingfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The test switch that logs every pulse's state.
constexpr const char* state_log_variable = "ZEM_STATE_LOG";

std::optional<runscript> readwatched(const std::string& path)
{
    std::string why;
    std::optional<runscript> run = readrunfile(path, why);
    if (!run)
        std::fprintf(stderr, "zem: %s\n", why.c_str());
    return run;
}

// A watched run starts from the ranking it recorded, or from the default one
// for a script written by hand; the user's ranking is left alone.
void holdwatchedranking(const runscript& run)
{
    ranking start;
    defaultranking(start);
    holdranking(run.header ? run.header->start : start);
}

}

std::optional<runsession> opensession(const commandline& line)
{
    runsession session;
    if (const char* log = std::getenv(state_log_variable); log && *log)
        session.statelog = log;
    if (line.watch) {
        session.watch = readwatched(*line.watch);
        if (!session.watch)
            return std::nullopt;
        holdwatchedranking(*session.watch);
        return session;
    }
    if (line.record) {
        session.record = *line.record;
    } else if (const std::filesystem::path state = storage::statefolder(); !state.empty()) {
        session.record = state / "zem" / "last.zemrec";
        session.lastrun = true;
    }
    return session;
}

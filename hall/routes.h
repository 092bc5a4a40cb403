#pragma once

// The hall's HTTP interface, JSON in UTF-8 with errors as {"error": "one line"}:
//   POST /api/runs?name=NAME   a run's text: played, then listed (201), or the
//                              entry it made before (200)
//   GET  /api/hall?top=N&offset=K   the entries, best first
//   GET  /api/runs/ID          the run of an entry, as text
//   GET  /healthz              200 while the database answers
#include "hall/judge.h"
#include "hall/ratelimit.h"
#include "hall/store.h"

#include <cstddef>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

// The largest run the hall reads, and the most entries one read lists.
constexpr std::size_t hall_body_limit = std::size_t { 1 } << 20;
constexpr int hall_top_limit = 100;

struct hallparts {
    store& entries;
    const judge& judging;
    ratelimit& sends;
    // The proxy whose X-Forwarded-For names the player it forwards for.
    std::optional<std::string> proxy;
};

void addroutes(httplib::Server& server, hallparts& parts);

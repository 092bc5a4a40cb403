// Plays one run sent to the hall and says what its best finished game
// reached, for the hall, which starts one judge a run so that runs play side
// by side and a run that plays too long is stopped alone.
//
//   zem-judge < RUN
//
// Prints one line of JSON: {"finished": false}, or {"finished": true,
// "score": S, "stage": T, "pulses": P, "name": "typed name or empty"}.
// Status: 0 with the line; 2 for a run that does not read as one the hall
// takes, or a game that cannot play, said in one line on standard error.
#include "hall/bestgame.h"
#include "hall/runcheck.h"
#include "platform/limits.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

constexpr int status_refused = 2;

[[noreturn]] void refuse(const std::string& why)
{
    std::cerr << "zem-judge: " << why << "\n";
    std::exit(status_refused);
}

std::string verdictline(const std::optional<finishedgame>& game)
{
    nlohmann::json line = { { "finished", game.has_value() } };
    if (game) {
        line["score"] = game->score;
        line["stage"] = game->stage;
        line["pulses"] = game->pulses;
        line["name"] = game->name;
    }
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}

int main()
{
    openstandardfiles();
    endonexhaustion("zem-judge");
    const std::string body { std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>() };
    checkedrun run = checkrun(body);
    if (run.what != checkedrun::verdict::taken)
        refuse(run.why);
    try {
        const std::string line = verdictline(bestgame(std::move(run.script)));
        if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
            refuse("cannot write the verdict");
    } catch (const std::runtime_error& failed) {
        refuse(failed.what());
    }
    return 0;
}

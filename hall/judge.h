#pragma once

// The hall's judge: plays a run that passed the reading in a zem-judge of
// its own, so that runs play side by side, each bounded in time, and a run
// that crashes or hangs its play costs only itself. At most as many play at
// once as the machine has cores; the others wait their turn.
#include "hall/bestgame.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

struct judgement {
    bool played { false };              // false: the judge failed, why says how
    std::optional<finishedgame> best;   // when played: the best finished game, if any
    std::string why;
};

class judge final {
public:
    judge(std::filesystem::path program, std::chrono::seconds limit);

    // Plays the run's text (as the run check gives it).
    judgement play(const std::string& text) const;

private:
    std::filesystem::path m_program;
    std::chrono::seconds m_limit;
};

// The zem-judge beside the running program.
std::filesystem::path judgebeside();

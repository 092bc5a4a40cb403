#pragma once

// A run sent to the hall, read before it is played: the run reader's rules,
// and the hall's own, that a run is a recording of this zem lasting at most
// an hour. A run that passes is known by the digest of its lines as the
// reader took them, so the same run sent again, its comments or blank lines
// changed, is the same run.
#include "runs/runscript.h"

#include <optional>
#include <string>
#include <string_view>

// An hour of pulses, at ten a second: the longest run the hall plays.
constexpr long hall_pulse_limit = 36000;

struct checkedrun {
    enum class verdict { taken, damaged, refused };
    verdict what { verdict::taken };
    std::string why;      // one line, when not taken
    runscript script {};  // when taken
    std::string text {};  // its lines as the reader took them
    std::string digest {};  // of text, in hexadecimal
};

checkedrun checkrun(std::string_view body);

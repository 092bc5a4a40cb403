#pragma once

#include "ranking/record.h"

#include <string>

// The ranking that save number `generation` of the ranking writer holds:
// every entry tells the generation, and the names change length with it, so
// that a file mixed from two saves can never pass for either.
inline void generationranking(long generation, ranking& records)
{
    for (int i = 0; i < ranking_size; ++i) {
        records[i] = record { static_cast<int32>(generation * 100 + ranking_size - i), "" };
        const std::string name = "g" + std::to_string(generation) + std::string(generation % 7, '-');
        name.copy(records[i].name, name_length);
    }
}

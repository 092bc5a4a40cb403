#pragma once

#include "ranking/record.h"
#include "ranking/rankingfile.h"

#include <string>

// The entry that save number `generation` of the ranking writer adds: its
// score grows with the generation, so that each save puts it first, and the
// names change length with it, so that a file mixed from two saves can never
// pass for either.
inline record generationentry(long generation)
{
    record entry { static_cast<int32>(generation + ranking_size), "" };
    const std::string name = "g" + std::to_string(generation) + std::string(static_cast<std::size_t>((generation % 7 + 7) % 7), '-');
    name.copy(entry.name, name_length);
    return entry;
}

// The ranking after save number `generation`: its entry and the nine before.
inline void generationranking(long generation, ranking& records)
{
    for (int i = 0; i < ranking_size; ++i) {
        records[i] = generationentry(generation - i);
    }
}

// Any bytes at all as a ranking file: the reader gives ten entries with
// scores that are not negative and names of at most 15 characters before
// their terminator, and what it gives is written and read back unchanged.
#include "ranking/record.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* rule, int index)
{
    std::fprintf(stderr, "ranking reader: %s (entry %d)\n", rule, index);
    std::abort();
}

void checkentries(const ranking& records)
{
    for (int i = 0; i < ranking_size; ++i) {
        if (memchr(records[i].name, '\0', sizeof records[i].name) == nullptr)
            broken("a name without its terminator", i);
        if (records[i].score < 0)
            broken("a negative score", i);
    }
}

void checkroundtrip(const ranking& records)
{
    ranking again;
    defaultranking(again);
    parseranking(composeranking(records), again);
    for (int i = 0; i < ranking_size; ++i) {
        if (again[i].score != records[i].score || std::strcmp(again[i].name, records[i].name) != 0)
            broken("the ranking read back differs from the one written", i);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ranking records;
    defaultranking(records);
    parseranking(std::string_view(reinterpret_cast<const char*>(data), size), records);
    checkentries(records);
    checkroundtrip(records);
    return 0;
}

// Any bytes at all as a ranking file: the reader gives ten entries with
// scores that are not negative and names of at most 15 characters before
// their terminator, and what it gives is written and read back unchanged;
// the check for a file that is wholly a ranking takes any bytes too, and
// takes whatever the writer makes as whole.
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

// A ranking the writer made is never kept aside as a file of another kind.
void checkwhole(const ranking& records)
{
    if (!wholeranking(composeranking(records)))
        broken("the ranking as written is not whole", -1);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ranking records;
    defaultranking(records);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    parseranking(text, records);
    checkentries(records);
    checkroundtrip(records);
    wholeranking(text);  // any bytes, under the sanitizers
    checkwhole(records);
    return 0;
}

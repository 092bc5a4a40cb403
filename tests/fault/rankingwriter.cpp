// Saves one new entry after another into the settings folder until it is
// killed, and says on standard output which generation each completed save
// holds. The fault tests kill it at random moments and then look at the file.
//
//   rankingwriter FIRST   saves generations FIRST, FIRST + 1, ...
#include "tests/fault/generation.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: rankingwriter FIRST\n", stderr);
        return 2;
    }
    for (long generation = std::atol(argv[1]);; ++generation) {
        ranking records;
        generationranking(generation, records);
        int32 index = 0;
        saveentry(records, index);
        std::printf("%ld\n", generation);
        std::fflush(stdout);
    }
}

/*
 * Writes each line to standard error first, so it is kept even without a chosen back end.
 */
#include "platform/tell.h"

#include "platform/backend.h"

#include <cstdio>

void tellplayer(const std::string& line)
{
    std::fprintf(stderr, "zem: %s\n", line.c_str());
    if (const backend* ops = chosenbackend(); ops && ops->tell)
        ops->tell(line);
}

void clearplayerline()
{
    if (const backend* ops = chosenbackend(); ops && ops->tell)
        ops->tell("");
}

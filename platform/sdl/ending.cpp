/*
 * Ends the process once, for the first caller, after an optional line on stderr.
 */
#include "platform/sdl/ending.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

void endprogram(int status, const std::string& line)
{
    static std::atomic<bool> ending { false };
    // Later callers sleep here until the first one's _exit takes them down.
    if (ending.exchange(true))
        for (;;)
            pause();
    if (!line.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    _exit(status);
}

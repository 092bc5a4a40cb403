#include "platform/ending.h"

#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

void endprogram(int status, std::string_view line)
{
    static std::atomic<bool> ending { false };
    if (ending.exchange(true))
        for (;;)
            pause();
    if (!line.empty()) {
        // One write, so that the line is whole among whatever else goes to standard error.
        char newline = '\n';
        iovec parts[] = { { const_cast<char*>(line.data()), line.size() }, { &newline, 1 } };
        while (writev(STDERR_FILENO, parts, 2) < 0 && errno == EINTR) { }
    }
    _exit(status);
}

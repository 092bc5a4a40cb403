#pragma once

#include <cstdlib>
#include <unistd.h>

// Root reads and writes any file, whatever its mode: while this lives, the
// files are opened as the user "nobody". It keeps root's group, so a test
// that counts on the mode bits sets the group's bits like everyone's.
class otheruser final {
public:
    otheruser()
    {
        if (geteuid() == 0 && seteuid(nobody) == 0)
            m_dropped = true;
    }
    ~otheruser()
    {
        if (m_dropped && seteuid(0) != 0)
            std::abort();
    }
    otheruser(const otheruser&) = delete;
    otheruser& operator=(const otheruser&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    bool m_dropped { false };
};

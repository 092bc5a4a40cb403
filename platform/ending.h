#pragma once

#include "platform/lockorder.h"

#include <mutex>
#include <string_view>

// How the program ends when it cannot go on (no display, no font, a display
// that went away, a signal, memory or descriptors run out): the line given,
// if any, on standard error, and at once the status given, from whatever
// thread. The window threads may still be drawing; ending without running
// the static destructors leaves everything they use in place until the
// process is gone. A ranking being saved is whole or not written at all, as
// after a kill; a file that must not be left cut short, as a run's
// recording, is finished first by the work below. The first thread to end
// the program says its line; any other waits for that end. Nothing is
// allocated on the way, so that a program out of memory can still say so.
[[noreturn]] void endprogram(int status, std::string_view line);

// What an end at once finishes before the program goes, such as the end
// line of a run being recorded. finish runs once, on the ending thread,
// holding the lock of holdending(); it allocates nothing and waits for
// nothing.
class endingwork {
public:
    virtual void finish() noexcept = 0;

protected:
    ~endingwork() = default;
};

// The lock of the work an end at once finishes; the thread holding it may
// take it again.
using endinglock = orderedmutex<lockrank::ending, std::recursive_mutex>;

// The work an end at once finishes, one at a time; nullptr for none.
void finishonending(endingwork* work);
// Held while what the work writes changes: an end at once waits for it a
// moment, and from the thread that holds it, does not wait at all.
std::unique_lock<endinglock> holdending();

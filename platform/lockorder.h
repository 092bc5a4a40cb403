#pragma once

// The order the program's threads take its locks in, and, in a build that
// checks it (Debug, and the thread sanitizer's), the check: a thread that
// takes a lock while holding one of the same rank or a later one ends the
// program with a line naming both, before it can deadlock another thread.
// Elsewhere the check costs nothing. The desktop back end's threads and the
// locks each takes are listed in platform/sdl/backend.cpp.

#include <mutex>
#include <type_traits>

// Earliest first: a thread holding a lock takes only locks below it here.
enum class lockrank {
    sending,      // zem's own connection to the display, from a frame's copy out to its writing
    content,      // a window's content, while a message draws into it or a copy reads it
    ending,       // the work an end at once finishes, such as a run's end line
    registry,     // the open windows and those that asked to close
    windowstate,  // a window's fields other threads reach
    messages,     // a window thread's queue and pulse
    backendstate, // the back end's state, held by another thread while it uses it
    faces,        // the faces and the sizes opened from them
};

#ifdef ZEM_CHECK_LOCK_ORDER
// Before the lock is taken: ends the program on an inversion. A lock that
// may be taken again by the thread holding it is reentrant.
void takinglock(lockrank rank, bool reentrant);
void tooklock(lockrank rank);
void releasedlock(lockrank rank);
// Ends the program when the thread holds a lock of that rank while it does
// what is named (a write to the display, say) that must not wait under it.
void holdsnone(lockrank rank, const char* what);
#else
inline void takinglock(lockrank, bool) { }
inline void tooklock(lockrank) { }
inline void releasedlock(lockrank) { }
inline void holdsnone(lockrank, const char*) { }
#endif

// A mutex that takes its place in the order.
template <lockrank Rank, class Mutex = std::mutex>
class orderedmutex final {
public:
    void lock()
    {
        takinglock(Rank, std::is_same_v<Mutex, std::recursive_mutex>);
        m_mutex.lock();
        tooklock(Rank);
    }
    bool try_lock()
    {
        if (!m_mutex.try_lock())
            return false;
        tooklock(Rank);
        return true;
    }
    void unlock()
    {
        releasedlock(Rank);
        m_mutex.unlock();
    }

private:
    Mutex m_mutex;
};

#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// The files of the two faces the game's text is drawn in, as the system's
// font configuration finds them; ends the program with the missing-font line
// when either is not found.
struct facefiles {
    std::string plain;
    std::string bold;
};

// A lookup under way: the reading end of its answer, and its process; none
// when the child is below 0.
struct facelookup {
    int answer { -1 };
    pid_t child { -1 };
};

// Starts looking the faces up in a process of its own, bounded in time and
// memory; the desktop starts it before any other thread, so that the process
// inherits no lock another thread holds. findfaces takes its answer, or
// starts a lookup and waits for it when none was started.
facelookup startfacelookup();
facefiles findfaces(facelookup started = {});

// A face file's bytes, mapped once at the start, so that text in any size
// later opens no file (one removed meanwhile changes nothing). Only the pages
// text needs are read, and they are shared with every program showing the
// face: the plain face costs nothing until the About window shows.
class facemap final {
public:
    facemap() = default;
    explicit facemap(const std::string& path);
    ~facemap();
    facemap(facemap&& other) noexcept;
    facemap& operator=(facemap&& other) noexcept;

    const unsigned char* data() const { return m_bytes; }
    std::size_t size() const { return m_size; }

private:
    const unsigned char* m_bytes { nullptr };
    std::size_t m_size { 0 };
};

// Both faces; ends the program with the missing-font line when either cannot
// be read.
struct facebytes {
    facemap plain;
    facemap bold;
};

facebytes readfaces(facelookup started);

// Ends the program with status 2, naming the package that brings a face.
[[noreturn]] void fontmissing();

#pragma once

#include <string>
#include <vector>

// The files of the two faces the game's text is drawn in, as the system's
// font configuration finds them; ends the program with the missing-font line
// when either is not found.
struct facefiles {
    std::string plain;
    std::string bold;
};

// Starts looking the faces up in a process of its own, bounded in time and
// memory; the desktop starts it before any other thread, so that the process
// inherits no lock another thread holds. findfaces takes its answer, or
// starts a lookup and waits for it when none is under way.
void startfacelookup();
facefiles findfaces();

// Both faces' bytes, read once at the start, so that text in any size later
// needs no file (one removed meanwhile changes nothing); ends the program
// with the missing-font line when either cannot be read.
struct facebytes {
    std::vector<unsigned char> plain;
    std::vector<unsigned char> bold;
};

facebytes readfaces();

// Ends the program with status 2, naming the package that brings a face.
[[noreturn]] void fontmissing();

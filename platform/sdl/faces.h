#pragma once

#include <string>

// The files of the two faces the game's text is drawn in, as the system's
// font configuration finds them.
struct facefiles {
    std::string plain;
    std::string bold;
};

facefiles findfaces();

// Ends the program with status 2, naming the package that brings a face.
[[noreturn]] void fontmissing();

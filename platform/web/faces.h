#pragma once

// The bytes of the two faces the page draws its text in, cut to the glyphs
// it can draw; the build writes them into the program.

#include <span>

namespace pagefaces {

extern const std::span<const unsigned char> plain;
extern const std::span<const unsigned char> bold;

}

#pragma once

// The text the views draw: a back end's rasteriser measures a string and
// renders its coverage in one of the two faces, and hands both to the common
// drawing in its table (backend.h), which puts the coverage into a window.

#include "platform/font.h"
#include "platform/types.h"

#include <string>
#include <vector>

// A string's coverage, with the baseline ascent pixels below its top row.
struct glyphrun {
    int32 width { 0 };
    int32 height { 0 };
    int32 ascent { 0 };
    std::vector<uint8> coverage;  // width by height, 0 untouched, 255 full
};

// A text rasteriser.
struct textops {
    // The width of valid UTF-8 text at a size in pixels.
    float (*measure)(BFont::face face, float size, const std::string& text);
    // The coverage of valid, non-empty UTF-8 text at a size in pixels.
    glyphrun (*render)(BFont::face face, float size, const std::string& text);

    bool operator==(const textops&) const = default;
};

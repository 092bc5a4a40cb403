#pragma once

// The text rasteriser the drawing code stands on: it measures a string and
// renders its coverage in one of the two faces. The program links one of
// them (the desktop's draws with the system's fonts); the drawing that puts
// the coverage into a window is common.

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

// Finds and opens the two faces now rather than at the first string; a
// program without them ends with a message.
void loadfaces();
// The width of valid UTF-8 text at a size in pixels.
float measuretext(BFont::face face, float size, const std::string& text);
// The coverage of valid, non-empty UTF-8 text at a size in pixels.
glyphrun rendertext(BFont::face face, float size, const std::string& text);

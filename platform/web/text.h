#pragma once

// The page's text: the desktop's two faces, shipped with the page, drawn by
// the typeface rasteriser.

#include "platform/text.h"

// The width of valid UTF-8 text at a size in pixels.
float measuretext(BFont::face face, float size, const std::string& text);
// The coverage of valid, non-empty UTF-8 text at a size in pixels.
glyphrun rendertext(BFont::face face, float size, const std::string& text);

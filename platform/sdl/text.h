#pragma once

// The desktop's text: the system's faces drawn by SDL_ttf. The headless back
// end is given it too, so that tests and replays see the screen's pixels.

#include "platform/sdl/faces.h"
#include "platform/text.h"

// Finds and opens the two faces now rather than at the first string, with
// the answer of the lookup started; a program without them ends with a
// message.
void loadfaces(facelookup started);
// The width of valid UTF-8 text at a size in pixels.
float measuretext(BFont::face face, float size, const std::string& text);
// The coverage of valid, non-empty UTF-8 text at a size in pixels.
glyphrun rendertext(BFont::face face, float size, const std::string& text);

// The two as the views draw with them.
constexpr textops desktoptext { measuretext, rendertext };

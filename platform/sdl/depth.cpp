#include "platform/sdl/depth.h"

#include "platform/ending.h"

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_video.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The bits a pixel of the display may have for zem to draw on it, where
// they give its colour directly: every depth of 15 bits or more that SDL
// has pixels for.
constexpr std::array drawn_depths { 15, 16, 24, 32 };

bool drawable(Uint32 format)
{
    return format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(format)
        && std::ranges::find(drawn_depths, static_cast<int>(SDL_BITSPERPIXEL(format))) != drawn_depths.end();
}

// The drawn depths in words: "15, 16, 24 or 32 bits".
std::string drawndepths()
{
    std::string words;
    for (std::size_t i = 0; i < drawn_depths.size(); ++i) {
        if (i > 0)
            words += i + 1 == drawn_depths.size() ? " or " : ", ";
        words += std::to_string(drawn_depths[i]);
    }
    return words + " bits";
}

// The depth of the X screen the display's name chooses, which SDL gives no
// format where it takes a palette; 0 when the display does not answer.
int xscreendepth()
{
    int number = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &number);
    int depth = 0;
    if (!xcb_connection_has_error(c)) {
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (; number > 0 && screen.rem > 0; --number)
            xcb_screen_next(&screen);
        if (screen.rem > 0)
            depth = screen.data->root_depth;
    }
    xcb_disconnect(c);
    return depth;
}

int depthof(Uint32 format)
{
    if (format != SDL_PIXELFORMAT_UNKNOWN)
        return static_cast<int>(SDL_BITSPERPIXEL(format));
    return std::string(SDL_GetCurrentVideoDriver()) == "x11" ? xscreendepth() : 0;
}

}

void refuseundrawable()
{
    SDL_DisplayMode mode {};
    // A display that says nothing of its pixels is given the benefit of the doubt.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || drawable(mode.format))
        return;
    const int depth = depthof(mode.format);
    const std::string has = depth > 0 ? "a colour depth of " + std::to_string(depth) + " bits"
                                      : "colours of a kind zem cannot draw";
    endprogram(2, "zem: the display has " + has + "; zem needs a colour depth of " + drawndepths());
}

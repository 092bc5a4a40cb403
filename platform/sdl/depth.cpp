#include "platform/sdl/depth.h"

#include "platform/ending.h"

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_video.h>
#include <xcb/xcb.h>

#include <string>

namespace {

// The fewest bits a pixel of the display has for zem to draw on it, and
// the depths of such displays that the line names.
constexpr int least_depth = 15;
constexpr const char* drawn_depths = "15, 16 or 24 bits";

bool drawable(Uint32 format)
{
    return format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(format)
        && static_cast<int>(SDL_BITSPERPIXEL(format)) >= least_depth;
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
    endprogram(2, "zem: the display has " + has + "; zem needs a colour depth of " + std::string(drawn_depths));
}

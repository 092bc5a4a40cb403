/*
 * Scales content by a whole factor to fit a window, and maps window points back through the same
 * fit.
 */
#include "platform/screen.h"

#include <algorithm>

namespace {

// Centred when the content fits, from the window's edge when it does not.
int32 offset(int32 window, int32 shown)
{
    return std::max(0, (window - shown) / 2);
}

}

contentfit fitcontent(int32 windowwidth, int32 windowheight, int32 contentwidth, int32 contentheight)
{
    if (contentwidth <= 0 || contentheight <= 0)
        return {};
    // A 1000x700 window with 320x200 content gives min(3, 3) = 3, so 960x600 at left 20, top 50.
    const int32 factor = std::max(1, std::min(windowwidth / contentwidth, windowheight / contentheight));
    const int32 width = contentwidth * factor;
    const int32 height = contentheight * factor;
    return { factor, offset(windowwidth, width), offset(windowheight, height), width, height };
}

std::optional<BPoint> contentpoint(const contentfit& fit, int32 x, int32 y)
{
    // An empty fit has no width, so every point ends here.
    if (x < fit.left || y < fit.top || x >= fit.left + fit.width || y >= fit.top + fit.height)
        return std::nullopt;
    return BPoint { static_cast<float>((x - fit.left) / fit.factor), static_cast<float>((y - fit.top) / fit.factor) };
}

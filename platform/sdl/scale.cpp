#include "platform/sdl/scale.h"

#include <SDL2/SDL_video.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32 max_scale = 8;

int32 appscale { 0 };

int32 requestedscale()
{
    const char* text = std::getenv("ZEM_SCALE");
    if (!text)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (*end == 0 && value >= 1 && value <= max_scale) ? static_cast<int32>(value) : 0;
}

int32 scalefor(int32 contentheight)
{
    if (const int32 chosen = requestedscale())
        return chosen;
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || contentheight <= 0)
        return 1;
    return std::clamp(usable.h * 2 / (3 * contentheight), 1, max_scale);
}

}

int32 scaleof(int32 contentheight)
{
    if (appscale == 0)
        appscale = scalefor(contentheight);
    return appscale;
}

void resetscale()
{
    appscale = 0;
}

/*
 * Works out the factor the windows open at from the sizes and values passed in, keeping no state.
 * The fitting factor is handed to the choice, where it caps the asked and the kept one alike.
 */
#include "platform/sdl/scalechoice.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

bool fits(extent content, extent frame, extent usable, int32 factor)
{
    // The frame is added once, unscaled: content 640 wide in a frame adding 2 needs 1922 at factor
    // 3, too much for 1920, and 1282 at factor 2.
    return content.width * factor + frame.width <= usable.width && content.height * factor + frame.height <= usable.height;
}

// The whole number the text is, all of it, or nothing.
std::optional<int32> wholenumber(const char* text)
{
    int32 value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    // Trailing characters, as in "2x", an empty text and an overflowing number give nothing.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}

int32 fittingscale(extent content, extent frame, extent usable)
{
    int32 factor = max_scale;
    while (factor > 1 && !fits(content, frame, usable, factor))
        --factor;
    return factor;
}

scalechoice choosescale(const char* asked, std::optional<int32> kept, int32 fitting)
{
    const int32 otherwise = std::min(kept.value_or(fitting), fitting);
    if (!asked)
        return { otherwise, {} };
    const std::optional<int32> value = wholenumber(asked);
    const std::string named = "zem: ZEM_SCALE=" + std::string(asked);
    if (!value || *value < 1 || *value > max_scale)
        return { otherwise,
            named + " is not a whole number from 1 to " + std::to_string(max_scale) + "; using " + std::to_string(otherwise) };
    if (*value > fitting)
        return { fitting, named + " does not fit the desktop; using " + std::to_string(fitting) + ", the largest that fits" };
    return { *value, {} };
}

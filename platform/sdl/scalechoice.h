#pragma once

#include "platform/settings.h"
#include "platform/types.h"

#include <optional>
#include <string>

// A width and a height in screen pixels.
struct extent {
    int32 width { 0 };
    int32 height { 0 };
};

// The largest whole factor, 1 to max_scale, at which the content times the
// factor, inside the window manager's frame, fits the usable desktop area;
// 1 when not even that fits.
int32 fittingscale(extent content, extent frame, extent usable);

struct scalechoice {
    int32 scale { 1 };
    std::string warning;  // why ZEM_SCALE's value is not the one used; empty when it is, or none was given
};

// The factor the windows open at: ZEM_SCALE's when it is given (asked is
// nullptr when not) and sound, else the one kept from an earlier run, else
// the fitting one; never larger than the fitting one.
scalechoice choosescale(const char* asked, std::optional<int32> kept, int32 fitting);

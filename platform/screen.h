#pragma once

#include "platform/geometry.h"
#include "platform/types.h"

#include <optional>

// Where a window shows its content: the largest whole factor that fits (at
// least 1), centred on black. A window smaller than the content shows its
// top-left part at 1:1, so the score stays in sight.
struct contentfit {
    int32 factor { 1 };
    int32 left { 0 };  // the content's top-left corner in the window
    int32 top { 0 };
    int32 width { 0 };  // the content's size on the screen
    int32 height { 0 };
};

contentfit fitcontent(int32 windowwidth, int32 windowheight, int32 contentwidth, int32 contentheight);

// The content pixel under a point of the window, or nothing on the black border.
std::optional<BPoint> contentpoint(const contentfit& fit, int32 x, int32 y);

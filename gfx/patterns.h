#pragma once

#include "platform/types.h"

// A 16 by 16 one-bit picture: row 0 first, bit 15 the leftmost pixel.
struct cgpat16 {
    uint16 row[16];
};

// A 28 by 28 one-bit picture: row 0 first, bit 31 the leftmost pixel, bit 4
// the rightmost; bits 3 to 0 are unused.
struct cgpat28 {
    uint32 row[28];
};

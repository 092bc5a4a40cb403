#pragma once

#include "game/gameview.h"

// The texts of the game view's window and where they stand: each is drawn
// with the left end of its baseline at its point.
namespace layout {

// The playfield's top-left corner in the view.
inline constexpr BPoint playfield_origin { 20, 50 };

struct placedtext {
    const char* text;
    BPoint where;
};

inline constexpr placedtext labels[] = {
    { "1UP", { 5, 20 } },
    { "TOP", { 150, 20 } },
    { "Left", { 5, 470 } },
    { "Stage", { 280, 470 } },
};

inline constexpr placedtext name_texts[] = {
    { "ZEM", { 300, 20 } },
    { "ver.0.02", { 300, 40 } },
};

inline constexpr placedtext title_texts[] = {
    { "ZEM", { 50, 150 } },
    { "Start ... hit any key   or   click mouse", { 30, 250 } },
    { "Move  ... ten-key  or  cursor-key", { 30, 280 } },
};

// The four numbers of the panel, by their flag bit in drawscore's argument.
struct numberitem {
    int8 flag;
    int32 gameview::*value;
    const char* format;
    BPoint where;
    BRect cleared;
};

inline constexpr numberitem number_items[] = {
    { 1, &gameview::score, "%06d", { 5, 45 }, { 0, 22, 100, 45 } },
    { 2, &gameview::hiscore, "%06d", { 150, 45 }, { 150, 22, 250, 45 } },
    { 4, &gameview::left, "%d", { 50, 470 }, { 50, 452, 100, 470 } },
    { 8, &gameview::stage, "%d", { 350, 470 }, { 350, 452, 400, 470 } },
};

}

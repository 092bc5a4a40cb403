/*
 * Starts a life over the maze picture as it stands, then holds play while the message shows.
 */
#include "game/gameview.h"

#include <cstring>

namespace {

constexpr uint32 ready_color = 0xFFFF00;  // yellow in the message colour's layout
constexpr int32 ready_pulses = 10;

}

void gameview::contgame()
{
    std::memcpy(framebm->Bits(), backbm->Bits(), backbm->BitsLength());
    maze::startlife(board, stage);
    std::strcpy(msg, "READY !");
    msgcolor = ready_color;
    timer = ready_pulses;
    drawchrs();
    // -1 has every flag bit set, so it selects all four numbers.
    drawscore(-1);
    drawgame();
}

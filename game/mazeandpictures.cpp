// The game view's maze, movement and picture members: each hands its work
// to the maze or the pictures and applies what comes back to the view.
#include "game/gameview.h"

#include "game/scene.h"
#include "game/sprites.h"
#include "gfx/paint.h"

namespace {

constexpr int32 eaten_pause = 5;  // pulses the game stands still after a monster is eaten

}

void gameview::chkspc(int32 x, int32 y, int32* up, int32* down, int32* left, int32* right, uint8* mask) const
{
    maze::chkspc(board.map, x, y, up, down, left, right, mask);
}

void gameview::gonextblock(int32* x, int32* y, int8 dir, int32* rest) const
{
    maze::gonextblock(x, y, dir, rest);
}

// The player's step, and what it ate on the score, the maze's picture and
// the game's pace.
void gameview::movezem()
{
    const maze::meal ate = maze::movezem(board, stage);
    score += ate.points;
    if (ate.points > 0)
        drawscore(1);
    if (ate.dot) {
        picture::clearcell(*backbm, ate.column, ate.row);
        --dots;
    }
    if (ate.monstereaten)
        timer = eaten_pause;
}

void gameview::movemon()
{
    maze::movemon(board, randoms);
}

void gameview::pic16(uint32* pixel, int32 rowlength, const cgpat16& pattern, int32 color)
{
    gfx::pic16(pixel, rowlength, pattern, color);
}

void gameview::pic28(uint32* pixel, int32 rowlength, const cgpat28& pattern, int32 color)
{
    gfx::pic28(pixel, rowlength, pattern, color);
}

// The next stage's maze, afresh.
void gameview::initscene()
{
    ++stage;
    maze::resetgrid(board.map);
    picture::drawmaze(*backbm, board.map);
    dots = maze::countdots(board.map);
}

void gameview::drawchrs()
{
    picture::drawchrs(*framebm, *backbm, board);
}

void gameview::copybm(const BBitmap* source, BBitmap* target, int32 x, int32 y, int32 w, int32 h) const
{
    gfx::copybm(*source, *target, x, y, w, h);
}

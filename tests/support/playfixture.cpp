/*
 * Starts the whole program and begins a game with one key and one pulse, then lets tests write
 * straight into the view's board. The step methods call the movement members themselves, so no
 * pulse runs between two steps.
 */
#include "support/playfixture.h"

void playfixture::SetUp()
{
    start();
    key("a");
    pulses(1);
}

void playfixture::openmaze()
{
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 21; ++column) {
            // The ring is rows 1 and 23 and columns 1 and 19; the cells outside it are blanked
            // too.
            const bool outerwall = row == 1 || row == 23 || column == 1 || column == 19;
            view->board.map[row][column] = outerwall ? '*' : ' ';
        }
    }
}

void playfixture::wall(int column, int row)
{
    view->board.map[row][column] = '*';
}

monster& playfixture::place(int index, int32 x, int32 y, int8 dir, int8 mode)
{
    monster& m = view->board.mon[index];
    m.x = x;
    m.y = y;
    m.dir = dir;
    m.mode = mode;
    m.wait = 30;
    m.blue = 0;
    m.look = mode == mode_eyes ? look_eyes : look_normal;
    return m;
}

void playfixture::placeplayer(int32 x, int32 y, int8 dir)
{
    view->board.player.x = x;
    view->board.player.y = y;
    view->board.player.dir = dir;
}

void playfixture::playerstep()
{
    view->movezem();
    view->drawchrs();
}

void playfixture::monsterstep()
{
    view->movemon();
    view->drawchrs();
}

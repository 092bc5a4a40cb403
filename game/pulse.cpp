#include "game/gameview.h"

#include "ranking/recordview.h"

#include <cstring>

namespace {

// Pulses each screen of the title cycle and the end of a game stays.
constexpr int32 ranking_pulses = 100;
constexpr int32 title_pulses = 150;
constexpr int32 gameover_pulses = 30;
constexpr int32 after_ranking_pulses = 20;

// The death sequence, by the value die has after its rise; the step that
// finds die at die_last ends the life.
constexpr int8 die_last = 16;
constexpr int8 die_player_redrawn_from = 3;
constexpr int8 die_player_redrawn_to = 12;
constexpr int8 die_player_vanishes = 13;
constexpr int8 die_monsters_redrawn_from = 3;
constexpr int8 die_monsters_redrawn_to = 4;
constexpr int8 die_monsters_vanish = 5;

// The stage-clear flash: six steps of five pulses, dots counting 0 to -5.
constexpr int32 flash_last = -5;
constexpr int32 flash_pulses = 5;
constexpr uint32 flash_white = 0xFFFFFF;
constexpr uint32 flash_blue = 0x5555FF;

constexpr uint32 gameover_color = 0xFF00;  // red in the message colour's layout

// Erased where it stands and not painted again.
template <class actor>
void vanish(actor& a)
{
    a.ox = a.x;
    a.oy = a.y;
    a.draw = draw_erase;
}

void enterstate(gameview& view)
{
    switch (view.state) {
    case state_ranking:
        view.rec->show(ranking_pulses);
        view.nextstate = state_title;
        break;
    case state_title:
        view.timer = title_pulses;
        view.nextstate = state_ranking;
        view.left = lives_per_game;
        view.stage = 0;
        break;
    case state_playing:
        view.initgame();
        break;
    case state_gameover:
        view.rec->setrecord(view.score);
        view.timer = after_ranking_pulses;
        view.nextstate = state_title;
        break;
    }
}

void changestate(gameview& view)
{
    // Only the way back from a game wipes the playfield off the view.
    const bool redraw = view.state > state_title && view.nextstate == state_title;
    // A game starts on a wiped view, so that nothing the title drew stays
    // outside the playfield; the first stage is then drawn over it.
    const bool wipe = view.nextstate == state_playing;
    view.state = view.nextstate;
    if (wipe)
        view.Invalidate();
    enterstate(view);
    if (redraw)
        view.Invalidate();
}

void deathstep(gameview& view)
{
    const int8 before = view.board.player.die++;
    if (before >= die_last) {
        --view.left;
        if (view.left >= 0)
            view.contgame();
        else
            view.gameover();
    }
    const int8 die = view.board.player.die;
    if (die >= die_player_redrawn_from && die <= die_player_redrawn_to)
        view.board.player.draw = draw_paint;
    if (die == die_player_vanishes)
        vanish(view.board.player);
    if (die >= die_monsters_redrawn_from && die <= die_monsters_redrawn_to) {
        for (auto& m : view.board.mon)
            m.draw = draw_paint;
    }
    if (die == die_monsters_vanish) {
        for (auto& m : view.board.mon)
            vanish(m);
    }
}

void playtick(gameview& view)
{
    if (view.dots >= 1) {
        if (view.board.player.die == 0) {
            view.movemon();
            view.movezem();
        } else {
            deathstep(view);
        }
    } else {
        view.clearstage();
    }
    view.drawchrs();
    view.drawgame();
}

// Every lit pixel of the maze takes the colour of this step of the flash.
void recolourmaze(gameview& view, uint32 colour)
{
    const int32 count = view.backbm->BitsLength() / 4;
    const auto* back = static_cast<const uint32*>(view.backbm->Bits());
    auto* frame = static_cast<uint32*>(view.framebm->Bits());
    for (int32 i = 0; i < count; ++i) {
        if (back[i] != 0)
            frame[i] = colour;
    }
}

}

void gameview::Pulse()
{
    if (!rec->IsHidden()) {
        rec->pulse();
        return;
    }
    if (timer > 0) {
        --timer;
        if (timer > 0)
            return;
        if (nextstate == state_playing)
            msg[0] = '\0';
    }
    if (state != nextstate) {
        changestate(*this);
        return;
    }
    if (state == state_playing)
        playtick(*this);
}

void gameview::initgame()
{
    score = 0;
    --left;
    initscene();
    contgame();
}

void gameview::gameover()
{
    if (score > hiscore) {
        hiscore = score;
        drawscore(-1);
    }
    std::strcpy(msg, "GAME OVER");
    msgcolor = gameover_color;
    timer = gameover_pulses;
    nextstate = state_gameover;
}

void gameview::endgame()
{
    if (state != state_playing || nextstate != state_playing)
        return;
    left = -1;
    gameover();
}

void gameview::clearstage()
{
    if (dots < flash_last) {
        initscene();
        contgame();
        return;
    }
    if (dots == 0) {
        board.player.draw = draw_paint;
        for (auto& m : board.mon)
            vanish(m);
    }
    recolourmaze(*this, dots % 2 != 0 ? flash_white : flash_blue);
    timer = flash_pulses;
    --dots;
}

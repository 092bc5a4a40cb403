#pragma once

#include "gfx/cgpat.h"
#include "maze/board.h"
#include "platform/bitmap.h"
#include "platform/randomsequence.h"
#include "platform/view.h"

#include <memory>

class recordview;

// Values of gameview::state and gameview::nextstate.
constexpr int32 state_ranking = -1;
constexpr int32 state_title = 0;
constexpr int32 state_playing = 1;
constexpr int32 state_gameover = 2;

// Lives a game starts with: the one being played and two in reserve.
constexpr int32 lives_per_game = 3;

// The view that holds the whole game: the two playfield bitmaps, the board
// a tick of play works on, the counters and the state machine that the
// window's pulse drives. Its fields are public so that tests and the replay
// tool can read every fact of a tick. Each group of members below names the
// file in game/ that defines it; the maze and movement members and the
// picture members hand their work to maze/ and gfx/.
class gameview final : public BView {
public:
    // gameview.cpp: the bitmaps and the ranking panel; the colours, font and focus.
    explicit gameview(BRect frame);
    void AttachedToWindow() override;

    // status.cpp: the labels, numbers, playfield and messages.
    void Draw(BRect update) override;
    void drawscore(int8 flags);
    // The playfield and the centre message over it.
    void drawgame();
    // The playfield with "PAUSED" where the centre message stands, or, once
    // the pause is over, as it was before.
    void drawpause(bool paused);
    // A text centred where the centre message stands.
    void drawmessage(const char* text, rgb_color colour);

    // input.cpp: keys and clicks.
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numbytes) override;

    // pulse.cpp: the state machine and its tick.
    void Pulse() override;
    void initgame();
    void gameover();
    // The player leaves the game: it ends as losing the last life would,
    // "GAME OVER" and the ranking, once and only while it is played.
    void endgame();
    void clearstage();
    // A game is being played: from its start to the end of "GAME OVER".
    bool playing() const { return state == state_playing; }

    // lifestart.cpp: the start of each life.
    void contgame();

    // mazeandpictures.cpp: the maze and movement.
    void chkspc(int32 x, int32 y, int32* up, int32* down, int32* left, int32* right, uint8* mask) const;
    void gonextblock(int32* x, int32* y, int8 dir, int32* rest) const;
    void movezem();
    void movemon();

    // mazeandpictures.cpp: the pictures.
    static void pic16(uint32* pixel, int32 rowlength, const cgpat16& pattern, int32 color);
    static void pic28(uint32* pixel, int32 rowlength, const cgpat28& pattern, int32 color);
    void initscene();
    void drawchrs();
    void copybm(const BBitmap* source, BBitmap* target, int32 x, int32 y, int32 w, int32 h) const;

    std::unique_ptr<BBitmap> framebm;  // the maze with the sprites: what the player sees
    std::unique_ptr<BBitmap> backbm;   // the maze alone: walls and the dots not yet eaten
    maze::board board {};              // the maze, the actors and their counters
    randomsequence randoms {};         // the game's random numbers, which the ranking panel shares
    int32 hiscore { 0 };
    int32 score { 0 };
    int32 left { 0 };       // lives in reserve
    int32 stage { 0 };
    int32 dots { 0 };       // dots left; then counts the stage-clear flash down to -6
    int32 state { 0 };      // -1 ranking, 0 title, 1 playing, 2 game over
    int32 nextstate { 0 };
    int32 timer { 0 };      // pulses during which the game stands still
    char msg[19] {};        // the centre message; empty for none
    uint32 msgcolor { 0 };  // red in bits 8-15, green 16-23, blue 24-31
    recordview* rec { nullptr };  // the ranking panel, a child of this view
};

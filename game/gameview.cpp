/*
 * Builds the view in its title state, with both playfield bitmaps ready and the ranking panel as a
 * hidden child that supplies the first hiscore.
 */
#include "game/gameview.h"

#include "ranking/recordview.h"

// The playfield bitmaps: 353 by 401 pixels, right and bottom inclusive.
constexpr BRect playfield_bounds(0, 0, 352, 400);

gameview::gameview(BRect frame)
    : BView(frame, "gameview", 2, B_WILL_DRAW | B_PULSE_NEEDED)
{
    backbm = std::make_unique<BBitmap>(playfield_bounds, B_RGB32, false, false);
    framebm = std::make_unique<BBitmap>(playfield_bounds, B_RGB32, false, false);
    timer = 50;
    state = state_title;
    nextstate = state_ranking;
    score = 0;
    left = lives_per_game;
    stage = 0;

    BRect panel(0, 0, 274, 338);
    panel.OffsetTo(50, 80);
    rec = new recordview(panel, randoms);
    AddChild(rec);
    // While the panel shows, Pulse drives it alone and keys and clicks are ignored, so it starts
    // hidden.
    rec->Hide();
    hiscore = rec->best;
}

void gameview::AttachedToWindow()
{
    SetViewColor(0, 0, 0, 255);
    SetLowColor(120, 140, 170, 255);
    SetFont(be_bold_font, B_FONT_ALL);
    SetFontSize(20);
    MakeFocus(true);
}

#include "ranking/recordview.h"
#include "support/programfixture.h"

#include <algorithm>
#include <array>

namespace {

using gameviewstart = programfixture;

// The game opens on the title with the keyboard, and the ranking shows only
// once the title has stood its five seconds.
TEST_F(gameviewstart, opens_on_the_title_with_the_ranking_hidden)
{
    start();
    EXPECT_TRUE(view->IsFocus());
    pulses(49);
    EXPECT_EQ(view->state, state_title);
    EXPECT_TRUE(view->rec->IsHidden());
    pulses(1);
    EXPECT_EQ(view->state, state_ranking);
    EXPECT_FALSE(view->rec->IsHidden());
}

TEST_F(gameviewstart, without_a_ranking_file_the_best_score_is_the_default_top)
{
    start();
    EXPECT_EQ(view->hiscore, 10000);
}

TEST_F(gameviewstart, takes_the_best_score_from_the_ranking_file)
{
    std::string ranking = "!zem ver.0.02  <Nolv-lodrevi>\n";
    for (int i = 0; i < 10; ++i)
        ranking += std::to_string(12345 - i) + " someone\n";
    settings.writeranking(ranking);
    start();
    EXPECT_EQ(view->hiscore, 12345);
}

// The game view is the window's whole content, and the ranking panel, once
// shown, covers the playfield from (50, 80) to (324, 418) and nothing else.
TEST_F(gameviewstart, fills_the_window_and_places_the_ranking_panel)
{
    start();
    const BRect content = view->Frame();
    EXPECT_EQ(content.left, 0);
    EXPECT_EQ(content.top, 0);
    EXPECT_EQ(content.Width() + 1, window->content().width());
    EXPECT_EQ(content.Height() + 1, window->content().height());
    pulses(51);
    ASSERT_FALSE(view->rec->IsHidden());
    const BBitmap& shown = window->content();
    constexpr uint32 panel_green = 0x329664;
    int left = shown.width(), top = shown.height(), right = -1, bottom = -1;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if ((shown.row(y)[x] & 0xFFFFFF) != panel_green)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ((std::array { left, top, right, bottom }), (std::array { 50, 80, 324, 418 }));
}

// The frame bitmap, drawn at (20, 50), covers the playfield to (372, 450)
// and nothing past it; the background has its size, so every copy between
// the two stays inside both.
TEST_F(gameviewstart, playfield_bitmaps_are_353_by_401)
{
    start();
    EXPECT_EQ(view->backbm->width(), view->framebm->width());
    EXPECT_EQ(view->backbm->height(), view->framebm->height());
    constexpr uint32 marker = 0x123456;
    for (int32 y = 0; y < view->framebm->height(); ++y)
        std::fill_n(view->framebm->row(y), view->framebm->width(), marker);
    view->msg[0] = '\0';
    view->drawgame();
    const BBitmap& shown = window->content();
    int inside = 0, outside = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.row(y)[x] != marker)
                continue;
            (x >= 20 && x <= 372 && y >= 50 && y <= 450 ? inside : outside) += 1;
        }
    }
    EXPECT_EQ(inside, 353 * 401);
    EXPECT_EQ(outside, 0);
}

}

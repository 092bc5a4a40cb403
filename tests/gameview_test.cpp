#include "ranking/recordview.h"
#include "support/programfixture.h"

namespace {

using gameviewstart = programfixture;

TEST_F(gameviewstart, opens_on_the_title_with_the_ranking_hidden)
{
    start();
    EXPECT_EQ(view->state, 0);
    EXPECT_EQ(view->nextstate, -1);
    EXPECT_EQ(view->timer, 50);
    EXPECT_EQ(view->left, 3);
    EXPECT_EQ(view->stage, 0);
    EXPECT_EQ(view->score, 0);
    EXPECT_TRUE(view->rec->IsHidden());
    EXPECT_TRUE(view->IsFocus());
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

TEST_F(gameviewstart, fills_the_window_and_places_the_ranking_panel)
{
    start();
    const BRect content = view->Frame();
    EXPECT_EQ(content.left, 0);
    EXPECT_EQ(content.top, 0);
    EXPECT_EQ(content.right, 375);
    EXPECT_EQ(content.bottom, 475);
    EXPECT_EQ(window->content().width(), 376);
    EXPECT_EQ(window->content().height(), 476);
    const BRect panel = view->rec->Frame();
    EXPECT_EQ(panel.left, 50);
    EXPECT_EQ(panel.top, 80);
    EXPECT_EQ(panel.right, 324);
    EXPECT_EQ(panel.bottom, 418);
}

TEST_F(gameviewstart, playfield_bitmaps_are_353_by_401)
{
    start();
    for (const BBitmap* bitmap : { view->framebm.get(), view->backbm.get() }) {
        EXPECT_EQ(bitmap->width(), 353);
        EXPECT_EQ(bitmap->height(), 401);
        EXPECT_GE(bitmap->BytesPerRow(), 353 * 4);
    }
}

}

/*
 * Starts the whole program on a prepared settings folder and reads the ranking through its view. A
 * test that needs a ranking file writes it before start().
 */
#include "ranking/recordview.h"
#include "support/programfixture.h"

#include <string>

namespace {

class rankingprogram : public programfixture { };

}

TEST_F(rankingprogram, the_high_score_comes_from_the_ranking_file)
{
    settings.writeranking(std::string(ranking_header) + "54321 top\n");
    start();
    EXPECT_EQ(view->hiscore, 54321);
    EXPECT_STREQ(view->rec->records[0].name, "top");
    EXPECT_EQ(view->rec->records[1].score, 9000) << "the default entry stays where the file has none";
}

TEST_F(rankingprogram, starting_creates_no_file_or_folder)
{
    start();
    EXPECT_EQ(view->hiscore, 10000);
    EXPECT_TRUE(std::filesystem::is_empty(settings.path()));
}

TEST_F(rankingprogram, closing_the_panel_gives_the_keys_back_to_the_game)
{
    start();
    view->rec->show(100);
    EXPECT_EQ(window->CurrentFocus(), view->rec);
    // The panel would stay for 100 pulses; one key closes it before they have run.
    key("a");
    EXPECT_TRUE(view->rec->IsHidden());
    EXPECT_EQ(window->CurrentFocus(), view);
}

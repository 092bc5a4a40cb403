/*
 * Drives a ranking view by hand with pulses, keys and clicks, and checks where a score lands,
 * which row is marked and when the panel hides. A countdown closes the panel, but it stands still
 * while a name is typed. While a new entry is marked, keys and clicks do not close the panel;
 * without one, either does.
 */
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"
#include "ranking/recordview.h"
#include "ranking/rankingfile.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct headlessplatform {
    headlessplatform() { headless::enable(desktoptext); }
};

// A lone ranking view over an empty settings folder: the default ranking.
class rankingview : public ::testing::Test {
protected:
    void pulses(int count)
    {
        for (int i = 0; i < count; i++) {
            view.pulse();
        }
    }
    void key(const std::string& bytes) { view.KeyDown(bytes.data(), static_cast<int32>(bytes.size())); }
    std::vector<int32> scores() const
    {
        std::vector<int32> list;
        for (const record& r : view.records) {
            list.push_back(r.score);
        }
        return list;
    }

    // Members are made in this order, so the headless platform is on and the settings folder is
    // there before the view is built.
    headlessplatform platform;
    settingsfolder settings;
    randomsequence randoms;
    recordview view { BRect(50, 80, 324, 418), randoms };
};

struct insertcase {
    int32 score;
    int32 you;
    std::vector<int32> scores;
};

}

TEST_F(rankingview, starts_with_the_best_score_of_the_file)
{
    EXPECT_EQ(view.best, 10000);
    EXPECT_EQ(view.typing, 0);
    EXPECT_EQ(view.you, -1);
}

TEST_F(rankingview, a_new_score_goes_below_every_equal_one_and_pushes_the_last_out)
{
    const insertcase cases[] = {
        { 10000, 1, { 10000, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000 } },
        { 10001, 0, { 10001, 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000 } },
        { 5500, 5, { 10000, 9000, 8000, 7000, 6000, 5500, 5000, 4000, 3000, 2000 } },
        { 1001, 9, { 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1001 } },
        { 1000, -1, { 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000 } },
        { 0, -1, { 10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000 } },
    };
    for (const insertcase& c : cases) {
        // No name is finished in this loop, so no file appears and each case starts from the
        // defaults again.
        loadranking(view.records);
        // Hidden first, so that the check below shows that setrecord() opens the panel.
        view.hide();
        // For example, 5500 goes between 6000 and 5000 into row 5 and the last 1000 drops out. A
        // new 1000 would belong below the equal one, past the end, and gets -1.
        EXPECT_EQ(view.setrecord(c.score), c.you) << c.score;
        EXPECT_EQ(view.you, c.you) << c.score;
        EXPECT_EQ(scores(), c.scores) << c.score;
        EXPECT_EQ(view.typing, c.you >= 0 ? 1 : 0) << c.score;
        EXPECT_EQ(view.countdown, 50) << c.score;
        EXPECT_FALSE(view.IsHidden()) << c.score;
        for (int i = 0; i < ranking_size; i++) {
            EXPECT_STREQ(view.records[i].name, i == c.you ? "" : "Nolv") << c.score << " at " << i;
        }
    }
}

TEST_F(rankingview, show_100_hides_on_the_101st_pulse)
{
    // The count is used up by pulse 100, and the next one hides the panel.
    view.show(100);
    pulses(100);
    EXPECT_FALSE(view.IsHidden());
    pulses(1);
    EXPECT_TRUE(view.IsHidden());
}

TEST_F(rankingview, a_score_off_the_list_shows_the_ranking_for_51_pulses)
{
    view.setrecord(1000);
    pulses(50);
    EXPECT_FALSE(view.IsHidden());
    pulses(1);
    EXPECT_TRUE(view.IsHidden());
}

TEST_F(rankingview, a_name_being_typed_keeps_the_panel_open_then_51_pulses_after_it)
{
    view.setrecord(20000);
    pulses(5000);
    EXPECT_FALSE(view.IsHidden());
    key("a");
    key("\n");
    // The 5000 pulses during typing used up nothing: the full 50 are left after the line feed.
    pulses(50);
    EXPECT_FALSE(view.IsHidden());
    pulses(1);
    EXPECT_TRUE(view.IsHidden());
}

TEST_F(rankingview, any_key_or_click_closes_the_ranking_without_a_new_entry)
{
    // The last of these is a single character of two bytes in UTF-8.
    for (const std::string bytes : { "a", "\n", "\x1b", "\xc3\xa9" }) {
        view.show(100);
        key(bytes);
        EXPECT_TRUE(view.IsHidden()) << testing::PrintToString(bytes);
    }
    view.setrecord(1000);
    view.MouseDown(BPoint { 10, 10 });
    EXPECT_TRUE(view.IsHidden());
}

TEST_F(rankingview, clicks_and_keys_leave_a_new_entry_shown)
{
    view.setrecord(20000);
    view.MouseDown(BPoint { 10, 10 });
    EXPECT_FALSE(view.IsHidden());
    key("A");
    EXPECT_FALSE(view.IsHidden());
    key("\n");
    // The name is finished, yet its row is still marked, so only the countdown can close the
    // panel.
    view.MouseDown(BPoint { 10, 10 });
    key("B");
    EXPECT_FALSE(view.IsHidden());
    EXPECT_EQ(view.typing, 0);
}

TEST_F(rankingview, showing_the_ranking_after_an_entry_marks_no_row)
{
    view.setrecord(20000);
    key("\n");
    pulses(51);
    view.show(100);
    // With the mark gone, the key below closes the panel again.
    EXPECT_EQ(view.you, -1);
    key("a");
    EXPECT_TRUE(view.IsHidden());
}

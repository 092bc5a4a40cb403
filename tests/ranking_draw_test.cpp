#include "platform/headless/headless.h"
#include "ranking/recordview.h"
#include "support/programfixture.h"

#include <functional>
#include <string>

namespace {

constexpr uint32 panel_green = 0x329664;
constexpr uint32 white = 0xffffff;
constexpr uint32 red = 0xff0000;

// A rectangle of the panel, right and bottom inclusive.
struct area {
    int left, top, right, bottom;
};

// The ranking panel of the running program, read from the window's content
// in the panel's own coordinates.
class rankingdraw : public programfixture {
protected:
    void SetUp() override
    {
        start();
        rec = view->rec;
    }

    uint32 pixel(int x, int y) const
    {
        const int wx = static_cast<int>(view->Frame().left + rec->Frame().left) + x;
        const int wy = static_cast<int>(view->Frame().top + rec->Frame().top) + y;
        return window->content().row(wy)[wx] & 0xffffff;
    }
    int count(area a, const std::function<bool(uint32)>& matches) const
    {
        int found = 0;
        for (int y = a.top; y <= a.bottom; y++) {
            for (int x = a.left; x <= a.right; x++) {
                found += matches(pixel(x, y)) ? 1 : 0;
            }
        }
        return found;
    }
    int count(area a, uint32 colour) const
    {
        return count(a, [colour](uint32 p) { return p == colour; });
    }

    recordview* rec { nullptr };
};

int baseline(int row)
{
    return 30 * row + 55;
}

// The ink of a row's digits and names: at most 16 pixels above its baseline.
area ink(int row, int left, int right)
{
    return { left, baseline(row) - 16, right, baseline(row) };
}

// Between two rows, where no text of capitals and digits reaches.
area gap(int row)
{
    return { 0, baseline(row) + 2, 273, baseline(row) + 12 };
}

// Just under the baseline, where only an underscore reaches.
area under(int row, int left, int right)
{
    return { left, baseline(row) + 1, right, baseline(row) + 5 };
}

// Ink on the panel: just under a row's baseline only the cursor, an
// underscore, leaves any (its edges blend into the low colour, so no exact
// tint is asked for).
bool inked(uint32 p)
{
    return p != panel_green;
}

}

TEST_F(rankingdraw, the_panel_is_green_with_the_title_and_ten_white_rows_on_their_baselines)
{
    rec->show(100);
    EXPECT_EQ(pixel(0, 0), panel_green);
    EXPECT_EQ(pixel(274, 338), panel_green);
    EXPECT_GT(count({ 20, 25 - 16, 110, 25 }, white), 0) << "Ranking";
    EXPECT_EQ(count({ 0, 0, 273, 25 - 17 }, white), 0) << "above Ranking";
    EXPECT_EQ(count({ 0, 25 + 5, 273, 55 - 17 }, white), 0) << "between Ranking and the first row";
    for (int row = 0; row < ranking_size; row++) {
        EXPECT_GT(count(ink(row, 8, 32), white), 0) << "rank " << row + 1;
        EXPECT_GT(count(ink(row, 112, 120), white), 0) << "score " << row + 1;
        EXPECT_EQ(count(ink(row, 121, 139), white), 0) << "score ends at 120 and the name starts at 140, row " << row + 1;
        EXPECT_GT(count(ink(row, 140, 145), white), 0) << "name " << row + 1;
        EXPECT_EQ(count(gap(row), white), 0) << "below row " << row + 1;
    }
}

TEST_F(rankingdraw, a_new_entry_is_drawn_in_red_with_a_cursor_after_the_name)
{
    rec->setrecord(9500);
    ASSERT_EQ(rec->you, 1);
    rec->KeyDown("A", 1);
    rec->KeyDown("B", 1);
    rec->pulse();
    EXPECT_EQ(count(ink(1, 0, 273), white), 0);
    EXPECT_GT(count(ink(1, 8, 32), red), 0) << "rank";
    EXPECT_GT(count(ink(1, 60, 120), red), 0) << "score";
    EXPECT_GT(count(ink(1, 140, 200), red), 0) << "name";
    const int cursor = 140 + static_cast<int>(rec->StringWidth("AB"));
    EXPECT_EQ(count(under(1, 130, cursor - 1), inked), 0) << "nothing under the name";
    EXPECT_GT(count(under(1, cursor, cursor + 14), inked), 0) << "the cursor";
    EXPECT_GT(count(ink(0, 140, 200), white), 0) << "the rows around stay white";
    EXPECT_GT(count(ink(2, 140, 200), white), 0) << "the rows around stay white";
}

TEST_F(rankingdraw, the_cursor_is_gone_once_the_name_is_complete)
{
    rec->setrecord(20000);
    rec->KeyDown("A", 1);
    rec->pulse();
    ASSERT_GT(count(under(0, 130, 274), inked), 0);
    rec->KeyDown("\n", 1);
    rec->pulse();
    EXPECT_EQ(count(under(0, 130, 274), inked), 0);
    EXPECT_EQ(count(under(0, 130, 274), panel_green), 145 * 5);
    EXPECT_GT(count(ink(0, 140, 200), red), 0);
}

TEST_F(rankingdraw, a_save_that_finds_an_entry_saved_meanwhile_draws_the_ranking_as_saved)
{
    rec->setrecord(9500);
    ASSERT_EQ(rec->you, 1);
    rec->KeyDown("A", 1);
    rec->pulse();
    ASSERT_GT(count(ink(1, 140, 200), red), 0);
    // Another game saves a better score while the name is typed.
    settings.writeranking(std::string(ranking_header) + "50000 Bob\n10000 Nolv\n");
    rec->KeyDown("\n", 1);
    rec->pulse();
    EXPECT_EQ(rec->you, 2);
    EXPECT_EQ(count(ink(1, 0, 273), red), 0) << "the row the entry had is white again";
    EXPECT_GT(count(ink(1, 140, 200), white), 0);
    EXPECT_GT(count(ink(2, 140, 200), red), 0) << "the entry's row now";
}

// The cursor's tint is the game's one random draw outside play: one number
// each time the new entry's row is drawn, none for the ranking alone.
TEST_F(rankingdraw, the_new_entry_draws_one_random_number_each_time_it_is_drawn)
{
    rec->show(100);
    const long before = view->randoms.drawn();
    rec->pulse();
    rec->Draw(rec->Bounds());
    EXPECT_EQ(view->randoms.drawn(), before) << "the ranking without a new entry";
    rec->setrecord(9500);
    const long typing = view->randoms.drawn();
    rec->pulse();
    rec->pulse();
    EXPECT_EQ(view->randoms.drawn(), typing + 2) << "a pulse of the panel";
    rec->Draw(rec->Bounds());
    EXPECT_EQ(view->randoms.drawn(), typing + 3) << "a redraw of the panel";
}

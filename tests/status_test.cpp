/*
 * Checks what the game view draws into the headless window by reading the window's pixels. The
 * fixture starts the whole program; each test then sets fields of the view, calls a drawing member
 * and measures the result. Colours are counted or boxed to find out where something was drawn, and
 * copies of the window taken before and after show what stayed untouched. The tests look at the
 * numbers, the labels, the message and the playfield.
 */
#include "platform/headless/headless.h"
#include "support/programfixture.h"

#include <algorithm>
#include <cstring>

namespace {

// These are compared for exact equality, so a pixel blended with its background does not count as
// ink.
constexpr uint32 number_white = 0xFFFFFF;
constexpr uint32 title_cream = 0xFFFFDE;
constexpr uint32 label_cyan = 0xDEFFFF;

class statusdisplay : public programfixture {
protected:
    // If start() fails one of its assertions, GoogleTest skips the test body, so the tests can use
    // window and view without checking them.
    void SetUp() override { start(); }

    const BBitmap& screen() const { return window->content(); }

    // How many pixels of the window inside the rectangle have this colour.
    int count(BRect area, uint32 colour) const
    {
        int n = 0;
        // Both edges of a BRect belong to it, hence the <= in both loops: 20 to 372 is 353
        // columns. Nothing is clipped here, so the area must lie within the window.
        for (int y = static_cast<int>(area.top); y <= static_cast<int>(area.bottom); ++y) {
            for (int x = static_cast<int>(area.left); x <= static_cast<int>(area.right); ++x)
                n += screen().row(y)[x] == colour;
        }
        return n;
    }

    bool same(BRect area, const BBitmap& before) const
    {
        for (int y = static_cast<int>(area.top); y <= static_cast<int>(area.bottom); ++y) {
            // Width() is right minus left, one less than the number of columns. For score_area
            // that is 100 + 1 = 101 pixels of 4 bytes, 404 bytes a row.
            if (std::memcmp(screen().row(y) + static_cast<int>(area.left), before.row(y) + static_cast<int>(area.left),
                    static_cast<std::size_t>(area.Width() + 1) * 4))
                return false;
        }
        return true;
    }

    BBitmap snapshot() const { return screen(); }

    // The smallest rectangle around the pixels of this colour inside the
    // area; an invalid rectangle when there is none.
    BRect inkbox(BRect area, uint32 colour) const
    {
        // Starts inside out, so the first hit sets all four sides. For score_area left starts at
        // 101 and right at -1; a pixel at x 7 makes both 7. With no hit the box stays inverted and
        // IsValid() is false.
        BRect box(area.right + 1, area.bottom + 1, area.left - 1, area.top - 1);
        for (int y = static_cast<int>(area.top); y <= static_cast<int>(area.bottom); ++y) {
            for (int x = static_cast<int>(area.left); x <= static_cast<int>(area.right); ++x) {
                if (screen().row(y)[x] != colour)
                    continue;
                box.left = std::min(box.left, static_cast<float>(x));
                box.right = std::max(box.right, static_cast<float>(x));
                box.top = std::min(box.top, static_cast<float>(y));
                box.bottom = std::max(box.bottom, static_cast<float>(y));
            }
        }
        return box;
    }
};

// Each area surrounds one number and none overlaps another, so a change in one can be told from a
// change in the rest.
const BRect score_area(0, 22, 100, 48);
const BRect best_area(150, 22, 250, 48);
const BRect lives_area(50, 452, 100, 475);
const BRect stage_area(350, 452, 375, 475);

TEST_F(statusdisplay, title_screen_shows_labels_title_and_numbers)
{
    EXPECT_GT(count(BRect(5, 0, 40, 22), label_cyan), 0) << "1UP";
    EXPECT_GT(count(BRect(280, 450, 340, 475), label_cyan), 0) << "Stage";
    EXPECT_GT(count(BRect(50, 125, 110, 152), title_cream), 0) << "ZEM";
    EXPECT_GT(count(BRect(30, 225, 375, 252), title_cream), 0) << "Start line";
    EXPECT_GT(count(BRect(30, 255, 375, 282), title_cream), 0) << "Move line";
    EXPECT_GT(count(score_area, number_white), 0);
    EXPECT_GT(count(best_area, number_white), 0);
}

TEST_F(statusdisplay, drawscore_of_the_score_flag_redraws_only_the_score)
{
    const BBitmap before = snapshot();
    view->score = 1234;
    view->hiscore = 99999;
    view->left = 7;
    view->stage = 9;
    // All four values have changed by now, but only the score's flag is passed. Drawing any other
    // number as well would alter its area and be noticed.
    view->drawscore(1);
    EXPECT_FALSE(same(score_area, before));
    EXPECT_TRUE(same(best_area, before));
    EXPECT_TRUE(same(lives_area, before));
    EXPECT_TRUE(same(stage_area, before));
}

// Each number stands in white with the left end of its baseline where the
// layout puts it, as wide as its formatted text: the score with six digits,
// zeros in front, the others as they are.
TEST_F(statusdisplay, numbers_are_drawn_as_the_game_formats_them)
{
    struct numbercase {
        int8 flag;
        // A pointer to member lets each row name the field it sets, so one loop serves all four
        // numbers.
        int32 gameview::*field;
        int32 value;
        const char* text;
        BPoint where;
        BRect area;
    };
    const numbercase cases[] = {
        { 1, &gameview::score, 1234, "001234", { 5, 45 }, score_area },
        { 2, &gameview::hiscore, 1234567, "1234567", { 150, 45 }, best_area },
        { 4, &gameview::left, 2, "2", { 50, 470 }, lives_area },
        { 8, &gameview::stage, 12, "12", { 350, 470 }, stage_area },
    };
    for (const auto& c : cases) {
        view->*c.field = c.value;
        view->drawscore(c.flag);
        const BRect ink = inkbox(c.area, number_white);
        ASSERT_TRUE(ink.IsValid()) << c.text << " left no white ink";
        EXPECT_NEAR(ink.left, c.where.x, 2) << c.text;
        // ink.right is the last inked column, so one more gives the edge behind it. The tolerance
        // leaves room for the blank margins a glyph has inside its width.
        EXPECT_NEAR(ink.right + 1, c.where.x + view->StringWidth(c.text), 2) << c.text;
        EXPECT_NEAR(ink.bottom, c.where.y, 1) << c.text << ": digits stand on the baseline";
    }
    // Only the two leading digits tell 1234 from 991234.
    view->score = 991234;
    view->drawscore(1);
    const BBitmap big = snapshot();
    view->score = 1234;
    view->drawscore(1);
    // The score starts at x 5, so this is where its third digit begins. 991234 and 001234 must
    // differ before it and match after it; the column at the boundary is left out of both
    // comparisons.
    const float digits = 5 + view->StringWidth("00");
    EXPECT_FALSE(same(BRect(score_area.left, score_area.top, digits - 1, score_area.bottom), big));
    EXPECT_TRUE(same(BRect(digits + 1, score_area.top, score_area.right, score_area.bottom), big));
}

// After the last life is lost the count of lives in reserve is -1, and a
// redraw then, a page turned or rescaled at game over, shows it as none.
TEST_F(statusdisplay, lives_below_zero_show_as_zero_whatever_redraws_them)
{
    view->left = 0;
    view->drawscore(4);
    // The picture for 0 is the reference that -1 must match pixel for pixel, through drawscore and
    // through a full Draw.
    const BBitmap none = snapshot();
    view->left = -1;
    view->drawscore(4);
    EXPECT_TRUE(same(lives_area, none)) << "drawscore";
    view->Draw(view->Bounds());
    EXPECT_TRUE(same(lives_area, none)) << "Draw";
}

TEST_F(statusdisplay, the_message_is_centred_on_188_over_the_playfield)
{
    view->state = 1;
    std::memset(view->framebm->Bits(), 0, static_cast<std::size_t>(view->framebm->BitsLength()));
    std::strcpy(view->msg, "GAME OVER");
    // msgcolor does not use the window's pixel layout: the loop below looks for this value as
    // 0xFF0000.
    view->msgcolor = 0xFF00;
    view->drawgame();
    // Both start outside the columns 0 to 375 and in the wrong order, so finding no red pixel
    // fails the ASSERT_LE.
    int leftmost = 376;
    int rightmost = -1;
    for (int y = 260; y <= 295; ++y) {
        for (int x = 0; x < 376; ++x) {
            if (screen().row(y)[x] == 0xFF0000) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    ASSERT_LE(leftmost, rightmost) << "no red message";
    EXPECT_LT(leftmost, 148) << "a message wider than 80 pixels starts left of 148";
    // The 1 counts the last column in full: ink from 130 to 245 gives 376 / 2 = 188.
    EXPECT_NEAR((leftmost + rightmost + 1) / 2.0, 188, 3);
}

TEST_F(statusdisplay, an_empty_message_leaves_only_the_playfield)
{
    std::memset(view->framebm->Bits(), 0, static_cast<std::size_t>(view->framebm->BitsLength()));
    view->msg[0] = '\0';
    view->drawgame();
    // The area is 372 - 20 + 1 = 353 by 450 - 50 + 1 = 401 pixels, and every one must still be the
    // frame's 0.
    EXPECT_EQ(count(BRect(20, 50, 372, 450), 0), 353 * 401);
}

TEST_F(statusdisplay, draw_shows_the_playfield_in_play_and_never_the_title)
{
    for (int y = 0; y < 401; ++y)
        std::fill_n(view->framebm->row(y), 353, 0x123456u);
    view->state = 1;
    view->msg[0] = '\0';
    // No pulse follows, so the redraw must show as soon as the content is read.
    view->Invalidate();
    EXPECT_EQ(count(BRect(20, 50, 372, 450), 0x123456), 353 * 401);
    EXPECT_EQ(count(BRect(0, 0, 375, 475), title_cream), 0);
}

}

#include "game/layout.h"
#include "support/programfixture.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Generous bounds of a line of the bold 20-point face around its baseline.
constexpr float text_above = 20;
constexpr float text_below = 5;

class layoutcheck : public programfixture {
protected:
    void SetUp() override { start(); }

    float right(const layout::placedtext& text) const { return text.where.x + view->StringWidth(text.text); }

    // The view's width and the playfield's right edge, in view pixels.
    float viewwidth() const { return view->Bounds().Width() + 1; }
    float playfieldright() const { return layout::playfield_origin.x + static_cast<float>(view->framebm->width() - 1); }

    // Every text of the window as a game shows it, the numbers at the widest
    // a game draws them.
    std::vector<std::pair<std::string, BPoint>> texts() const
    {
        std::vector<std::pair<std::string, BPoint>> all;
        for (const auto& text : layout::labels)
            all.emplace_back(text.text, text.where);
        for (const auto& text : layout::name_texts)
            all.emplace_back(text.text, text.where);
        const int32 widest[] = { 999999, 999999, lives_per_game - 1, 99 };
        for (std::size_t i = 0; i < std::size(layout::number_items); ++i) {
            char number[16];
            std::snprintf(number, sizeof number, layout::number_items[i].format, widest[i]);
            all.emplace_back(number, layout::number_items[i].where);
        }
        return all;
    }

    // The rectangles the texts may cover.
    std::vector<BRect> textboxes() const
    {
        std::vector<BRect> boxes;
        for (const auto& [text, where] : texts())
            boxes.emplace_back(where.x - 1, where.y - text_above, where.x + view->StringWidth(text.c_str()) + 1,
                where.y + text_below);
        return boxes;
    }
};

TEST_F(layoutcheck, every_text_ends_inside_the_view)
{
    for (const auto& [text, where] : texts())
        EXPECT_LE(where.x + view->StringWidth(text.c_str()), viewwidth()) << text;
}

TEST_F(layoutcheck, the_title_lines_end_left_of_the_playfields_right_edge)
{
    for (const auto& text : layout::title_texts)
        EXPECT_LT(right(text), playfieldright()) << text.text;
}

// Whatever the title left on the window, in any face, is gone once a game
// has started: outside the playfield only the labels and the numbers remain.
TEST_F(layoutcheck, a_game_start_leaves_nothing_of_the_title_outside_the_playfield)
{
    view->SetHighColor(255, 255, 222);
    view->FillRect(view->Bounds());
    key(" ");
    pulses(1);
    ASSERT_EQ(view->state, state_playing);
    const BBitmap& screen = window->content();
    const int32 left = static_cast<int32>(layout::playfield_origin.x);
    const int32 top = static_cast<int32>(layout::playfield_origin.y);
    const std::vector<BRect> boxes = textboxes();
    const auto intext = [&boxes](int32 x, int32 y) {
        const BPoint at { static_cast<float>(x), static_cast<float>(y) };
        return std::any_of(boxes.begin(), boxes.end(), [at](const BRect& box) { return box.Contains(at); });
    };
    int stray = 0;
    for (int32 y = 0; y < screen.height(); ++y) {
        for (int32 x = 0; x < screen.width(); ++x) {
            const bool inplayfield = x >= left && x < left + view->framebm->width() && y >= top
                && y < top + view->framebm->height();
            if (!inplayfield && !intext(x, y))
                stray += screen.row(y)[x] != 0;
        }
    }
    EXPECT_EQ(stray, 0);
}

}

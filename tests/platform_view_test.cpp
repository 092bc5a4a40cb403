/*
 * Checks how views draw into a window's content: view colours, clipping by parents and children,
 * repaints, bitmaps, text and larger store scales. A typical test builds a small tree of views,
 * shows the window, which attaches and draws them, then draws or changes something and reads the
 * pixels back through content(). Drawing calls made straight from a test reach the content without
 * a Draw. Views work in content coordinates, while content() holds device pixels, so at scale 2
 * both of its sides double. The last tests use views that have no window.
 */
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sdl/text.h"
#include "platform/view.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Pixels are compared as 0xRRGGBB.
constexpr uint32 black = 0x000000;
constexpr uint32 white = 0xffffff;
constexpr uint32 green = 0x00ff00;
constexpr uint32 blue = 0x0000ff;

// A view with a view colour that, when drawn, fills its whole bounds with a pen colour.
class paintview final : public BView {
public:
    paintview(BRect frame, rgb_color background, rgb_color pen)
        : BView(frame, "paint", 0, B_WILL_DRAW)
        , m_background(background)
        , m_pen(pen)
    {
    }

    // The window fills a view with this colour before calling Draw, so a view whose fills is false
    // shows this colour alone.
    void AttachedToWindow() override { SetViewColor(m_background.red, m_background.green, m_background.blue); }
    void Draw(BRect update) override
    {
        // Counted before the early return, so draws also counts the calls that paint nothing.
        ++draws;
        lastupdate = update;
        if (!fills)
            return;
        SetHighColor(m_pen.red, m_pen.green, m_pen.blue);
        // Fills the whole bounds and not just the update area, so the tests can see that the
        // repaint itself is clipped.
        FillRect(Bounds());
    }

    int draws { 0 };
    bool fills { true };
    BRect lastupdate;

private:
    rgb_color m_background;
    rgb_color m_pen;
};

// The parent covers the whole 100 by 70 content. The child covers x 20 to 49 and y 10 to 39, edges
// included, so x 19, x 50 and y 40 are the first pixels outside it.
class drawing : public ::testing::Test {
protected:
    drawing()
    {
        headless::enable(desktoptext);
        window = new BWindow(BRect(10, 10, 109, 79), "drawing", B_TITLED_WINDOW, 0);
        parent = new paintview(BRect(0, 0, 99, 69), { 0, 0, 0, 255 }, { 0, 0, 255, 255 });
        child = new paintview(BRect(20, 10, 49, 39), { 0, 255, 0, 255 }, { 0, 255, 0, 255 });
        // Keeps the parent black from its view colour alone; blue then appears only where a test
        // draws it or turns fills on.
        parent->fills = false;
        parent->AddChild(child);
        window->AddChild(parent);
    }
    ~drawing() override
    {
        if (!headless::windows().empty())
            headless::close(window);
    }

    // Takes device pixels: at a scale other than 1 the caller must multiply the content
    // coordinates itself.
    uint32 pixel(int32 x, int32 y) const { return window->content().row(y)[x]; }

    BWindow* window { nullptr };
    paintview* parent { nullptr };
    paintview* child { nullptr };
};

TEST(windowgeometry, a_window_frame_gives_a_content_area_one_pixel_larger_than_its_width_and_height)
{
    headless::enable(desktoptext);
    auto* window = new BWindow(BRect(50, 25, 425, 500), "main", B_TITLED_WINDOW, 0);
    // Both edges belong to the frame: 425 - 50 + 1 = 376 and 500 - 25 + 1 = 476.
    EXPECT_EQ(window->content().width(), 376);
    EXPECT_EQ(window->content().height(), 476);
    headless::close(window);
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(drawing, showing_the_window_fills_every_view_with_its_view_colour_and_draws_it)
{
    window->Show();
    EXPECT_EQ(parent->draws, 1);
    EXPECT_EQ(child->draws, 1);
    EXPECT_EQ(pixel(0, 0), black);
    EXPECT_EQ(pixel(99, 69), black);
    EXPECT_EQ(pixel(20, 10), green);
    EXPECT_EQ(pixel(49, 39), green);
    EXPECT_EQ(pixel(50, 39), black);
}

TEST_F(drawing, a_view_draws_only_outside_its_visible_children)
{
    window->Show();
    parent->SetHighColor(0, 0, 255);
    // The fill spans the child's area too, yet the child's corner pixels must stay green and their
    // neighbours turn blue.
    parent->FillRect(parent->Bounds());
    EXPECT_EQ(pixel(19, 10), blue);
    EXPECT_EQ(pixel(20, 10), green);
    EXPECT_EQ(pixel(49, 39), green);
    EXPECT_EQ(pixel(50, 40), blue);
}

TEST_F(drawing, a_view_draws_over_a_hidden_child)
{
    window->Show();
    child->Hide();
    parent->SetHighColor(0, 0, 255);
    parent->FillRect(parent->Bounds());
    EXPECT_EQ(pixel(30, 20), blue);
}

TEST_F(drawing, a_child_never_draws_outside_its_own_frame)
{
    window->Show();
    child->SetHighColor(255, 255, 255);
    // In the child's own coordinates, so without clipping this would start at 10,0 in the window
    // and run past its edges.
    child->FillRect(BRect(-10, -10, 200, 200));
    EXPECT_EQ(pixel(20, 10), white);
    EXPECT_EQ(pixel(49, 39), white);
    EXPECT_EQ(pixel(19, 10), black);
    EXPECT_EQ(pixel(50, 39), black);
    EXPECT_EQ(pixel(20, 40), black);
}

TEST_F(drawing, a_child_is_clipped_to_the_visible_part_of_its_parent)
{
    // Hangs over the parent's right and bottom edges: it spans x 90 to 129 and y 60 to 99, while
    // the parent ends at 99,69.
    auto* corner = new paintview(BRect(90, 60, 129, 99), { 255, 255, 255, 255 }, { 255, 255, 255, 255 });
    parent->AddChild(corner);
    auto* small = new paintview(BRect(0, 0, 9, 9), { 0, 0, 0, 255 }, { 0, 0, 0, 255 });
    window->AddChild(small);
    // Reaches far beyond its 10 by 10 parent. Clipping to the window alone would let it paint
    // 10,10, which must stay black.
    small->AddChild(new paintview(BRect(5, 5, 50, 50), { 255, 0, 0, 255 }, { 255, 0, 0, 255 }));
    window->Show();
    EXPECT_EQ(pixel(99, 69), white);
    EXPECT_EQ(pixel(9, 9), 0xff0000u);
    EXPECT_EQ(pixel(10, 10), black);
}

TEST_F(drawing, hiding_a_child_repaints_the_uncovered_area_with_the_parents_colour_and_drawing)
{
    window->Show();
    // Turned on after the first showing, so any blue comes from the repaint that hiding causes.
    parent->fills = true;
    // A mark outside the child's area that the parent's repaint must not reach.
    parent->SetHighColor(255, 255, 255);
    // One pixel, since both edges are inclusive.
    parent->FillRect(BRect(0, 0, 0, 0));
    child->Hide();
    EXPECT_EQ(parent->draws, 2);
    EXPECT_EQ(pixel(20, 10), blue);
    EXPECT_EQ(pixel(49, 39), blue);
    EXPECT_EQ(pixel(0, 0), white);
    // Draw filled the parent's whole bounds, but painting was limited to the uncovered area, so
    // the pixel next to it keeps its black.
    EXPECT_EQ(pixel(50, 39), black);
    // The update rectangle is the child's old frame in the parent's coordinates.
    EXPECT_EQ(parent->lastupdate.left, 20);
    EXPECT_EQ(parent->lastupdate.bottom, 39);
}

TEST_F(drawing, showing_a_hidden_child_fills_it_and_draws_it_again)
{
    window->Show();
    child->Hide();
    child->Show();
    // One call from showing the window and one from showing the child again; hiding it adds none.
    EXPECT_EQ(child->draws, 2);
    EXPECT_EQ(pixel(30, 20), green);
}

TEST_F(drawing, invalidate_refills_the_view_with_its_view_colour_and_calls_draw)
{
    window->Show();
    parent->SetHighColor(255, 255, 255);
    parent->FillRect(parent->Bounds());
    // The new colour is applied by the Invalidate that follows. The child is left out of that
    // repaint: its count stays 1 and its pixels stay green.
    parent->SetViewColor(0, 0, 255);
    parent->Invalidate();
    EXPECT_EQ(parent->draws, 2);
    EXPECT_EQ(child->draws, 1);
    EXPECT_EQ(pixel(0, 0), blue);
    EXPECT_EQ(pixel(30, 20), green);
}

TEST_F(drawing, a_bitmap_is_copied_whole_with_its_top_left_corner_at_the_point)
{
    window->Show();
    child->Hide();
    BBitmap picture(BRect(0, 0, 2, 1), B_RGB32);
    // Pixel x, y gets 0x10 times its place in reading order, so each value tells where it came
    // from: the last, at 2,1, is 0x60.
    for (int32 y = 0; y < 2; ++y)
        for (int32 x = 0; x < 3; ++x)
            picture.row(y)[x] = static_cast<uint32>(0x10 * (y * 3 + x + 1));
    parent->DrawBitmap(&picture, BPoint { 5, 7 });
    EXPECT_EQ(pixel(5, 7), 0x10u);
    EXPECT_EQ(pixel(7, 8), 0x60u);
    EXPECT_EQ(pixel(8, 8), black);
    parent->DrawBitmap(&picture, BPoint { 98, 68 });
    // Only the left two columns fit here. The pixel at 99,69 is the picture's 1,1, the fifth in
    // reading order, hence 0x50.
    EXPECT_EQ(pixel(99, 69), 0x50u);
}

// Drawn again where it stands, a bitmap copies only what changed since and
// what other drawing covered; whatever happened between, the window shows it,
// at any scale.
class redrawing : public drawing, public ::testing::WithParamInterface<int32> { };

TEST_P(redrawing, a_bitmap_drawn_again_shows_all_its_changes_and_repairs_what_covered_it)
{
    const int32 scale = GetParam();
    // Set before the window is shown, so the steps run at this scale from the first drawing on.
    setstorescale(window, scale);
    window->Show();
    // The child's frame overlaps the place of the picture and would clip it.
    child->Hide();
    BBitmap picture(BRect(0, 0, 29, 19), B_RGB32);
    for (int32 y = 0; y < picture.height(); ++y)
        for (int32 x = 0; x < picture.width(); ++x)
            picture.row(y)[x] = static_cast<uint32>(0x010203 * (y * picture.width() + x + 1));
    const BPoint at { 5, 7 };
    // Compares the whole picture with the window: each of its pixels must fill a scale by scale
    // block, and the divisions map a device pixel back to its source.
    const auto same = [&](BPoint where) {
        // Read through a const reference, so the check takes no writable access to the picture,
        // which could count as a change and hide one that was missed.
        const BBitmap& constpicture = picture;
        for (int32 y = 0; y < picture.height() * scale; ++y)
            for (int32 x = 0; x < picture.width() * scale; ++x)
                if (pixel(static_cast<int32>(where.x) * scale + x, static_cast<int32>(where.y) * scale + y)
                    != constpicture.row(y / scale)[x / scale])
                    return false;
        return true;
    };
    struct step {
        const char* what;
        std::function<void()> change;
    };
    // The steps run in order on one picture and one window, and after each the picture is drawn
    // again at the same point. A step therefore starts from a window that already shows the
    // picture.
    const step steps[] = {
        { "the first drawing", [] {} },
        { "a part written through writeto", [&] { picture.writeto(3, 4, 2, 2)[0] = green; } },
        { "two parts far apart", [&] {
             // The first and the last pixel, so the redraw must bring over two separate changes
             // and not just the latest.
             picture.writeto(0, 0, 1, 1)[0] = white;
             picture.writeto(29, 19, 1, 1)[0] = blue;
         } },
        { "the whole picture through Bits", [&] { static_cast<uint32*>(picture.Bits())[40] = green; } },
        { "a rectangle filled over it", [&] {
             parent->SetHighColor(255, 0, 0);
             // Reaches below the picture, which ends at y 26. The redraw has to repair the covered
             // part although the picture itself did not change.
             parent->FillRect(BRect(10, 10, 20, 40));
         } },
        { "a text drawn over it", [&] { parent->DrawString("Mg", BPoint { 8, 20 }); } },
        { "the view repainted", [&] { parent->Invalidate(); } },
        { "the picture drawn elsewhere, changed there", [&] {
             parent->DrawBitmap(&picture, BPoint { 50, 40 });
             // Changed between two drawings elsewhere: having been shown there, the change must
             // still count as new at the first place.
             picture.writeto(7, 7, 1, 1)[0] = white;
             parent->DrawBitmap(&picture, BPoint { 50, 40 });
         } },
        { "a copy of it drawn in its place", [&] {
             // The copy differs in one pixel and covers the original's place, so drawing the
             // original has to bring its own corner back.
             BBitmap copy = picture;
             copy.row(0)[0] = blue;
             parent->DrawBitmap(&copy, at);
         } },
        { "the window drawn again at another scale and back", [&] {
             // Changing the scale draws the views again, and this picture is not part of their
             // Draw, so nothing of it may be taken as still standing.
             setstorescale(window, scale + 1);
             setstorescale(window, scale);
         } },
    };
    for (const step& s : steps) {
        s.change();
        parent->DrawBitmap(&picture, at);
        EXPECT_TRUE(same(at)) << "after " << s.what;
    }
}

INSTANTIATE_TEST_SUITE_P(scales, redrawing, ::testing::Values(1, 2));

// Every pixel of the picture, each as a factor by factor block of the same value.
void expectblocks(const BBitmap& scaled, const std::vector<uint32>& picture, int32 width, int32 factor)
{
    // The sizes must agree before the loop, which would otherwise index past the end of picture. A
    // failed ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(static_cast<std::size_t>(scaled.width()) * scaled.height(), picture.size() * factor * factor);
    // Differences are counted and checked once, so a wrong scale gives one failure and not
    // thousands.
    int32 differing = 0;
    for (int32 y = 0; y < scaled.height(); ++y)
        for (int32 x = 0; x < scaled.width(); ++x)
            differing += scaled.row(y)[x] != picture[static_cast<std::size_t>(y / factor) * width + x / factor];
    EXPECT_EQ(differing, 0);
}

std::vector<uint32> pixelsof(const BBitmap& picture)
{
    // Rows follow each other without gaps, which is the y * width + x order that expectblocks
    // indexes.
    std::vector<uint32> all;
    for (int32 y = 0; y < picture.height(); ++y)
        all.insert(all.end(), picture.row(y), picture.row(y) + picture.width());
    return all;
}

TEST_F(drawing, at_scale_two_the_views_are_drawn_again_and_fills_and_bitmaps_are_two_by_two_blocks)
{
    BBitmap picture(BRect(0, 0, 6, 4), B_RGB32);
    for (int32 y = 0; y < picture.height(); ++y)
        for (int32 x = 0; x < picture.width(); ++x)
            picture.row(y)[x] = static_cast<uint32>(0x010203 * (y * 7 + x + 1));
    // Run with the same content coordinates at both scales, so the two results can be compared
    // block by block.
    const auto draw = [&] {
        parent->DrawBitmap(&picture, BPoint { 3, 50 });
        parent->SetHighColor(200, 100, 50);
        parent->FillRect(BRect(60, 5, 90, 30));
    };
    window->Show();
    draw();
    const std::vector<uint32> atone = pixelsof(window->content());
    // Remembered before the scale changes, to show that the change by itself makes the child draw
    // once more.
    const int drawn = child->draws;

    setstorescale(window, 2);
    EXPECT_EQ(child->draws, drawn + 1);
    // What was drawn from outside Draw has to be drawn again, since the change of scale repeats
    // only the views' own drawing.
    draw();
    // The width passed is that of the picture at scale 1; the store is now 200 pixels wide.
    expectblocks(window->content(), atone, 100, 2);
}

TEST_F(drawing, views_are_attached_parent_first_when_the_window_is_shown_or_at_once_when_added_later)
{
    std::vector<std::string> order;
    class loggedview final : public BView {
    public:
        loggedview(const char* name, std::vector<std::string>& order)
            : BView(BRect(0, 0, 9, 9), name, 0, 0)
            , m_order(order)
        {
        }
        void AttachedToWindow() override { m_order.emplace_back(Name()); }

    private:
        std::vector<std::string>& m_order;
    };
    auto* outer = new loggedview("outer", order);
    outer->AddChild(new loggedview("inner", order));
    window->AddChild(outer);
    // Adding views to a window that is not shown yet attaches none of them.
    EXPECT_TRUE(order.empty());
    window->Show();
    // Its parent is already attached, so this view is attached inside AddChild with no further
    // Show.
    outer->AddChild(new loggedview("late", order));
    EXPECT_EQ(order, (std::vector<std::string> { "outer", "inner", "late" }));
}

class textview final : public BView {
public:
    textview()
        : BView(BRect(0, 0, 99, 39), "text", 0, B_WILL_DRAW)
    {
    }
    void AttachedToWindow() override
    {
        SetViewColor(0, 0, 255);
        SetFont(be_bold_font);
        SetFontSize(20);
    }
};

class text : public ::testing::Test {
protected:
    text()
    {
        headless::enable(desktoptext);
        window = new BWindow(BRect(0, 0, 99, 39), "text", B_TITLED_WINDOW, 0);
        view = new textview;
        window->AddChild(view);
        window->Show();
        // Yellow over red on a blue view: a blend of the two drawing colours keeps red at 255 and
        // blue at 0, so green alone tells how much of the pixel the glyph covers.
        view->SetHighColor(255, 255, 0);
        view->SetLowColor(255, 0, 0);
    }
    ~text() override { headless::close(window); }

    std::vector<uint32> pixels() const
    {
        std::vector<uint32> all;
        for (int32 y = 0; y < window->content().height(); ++y)
            all.insert(all.end(), window->content().row(y), window->content().row(y) + window->content().width());
        return all;
    }

    BWindow* window { nullptr };
    textview* view { nullptr };
};

TEST_F(text, glyph_pixels_blend_from_the_low_to_the_high_colour_and_others_stay_untouched)
{
    view->DrawString("ZEM ok", BPoint { 5, 25 });
    int full = 0;
    int edges = 0;
    for (uint32 p : pixels()) {
        const uint32 r = p >> 16;
        const uint32 g = (p >> 8) & 0xff;
        const uint32 b = p & 0xff;
        // The view colour marks a pixel that the text left alone.
        if (p == blue)
            continue;
        // A pixel in the low colour alone would be one the glyph does not touch.
        EXPECT_NE(p, 0xff0000u);
        EXPECT_EQ(r, 255u);
        // A glyph edge blended with the blue background instead of the low colour would have some
        // blue left in it.
        EXPECT_EQ(b, 0u);
        full += g == 255;
        edges += g > 0 && g < 255;
    }
    EXPECT_GT(full, 20);
    EXPECT_GT(edges, 5);
}

TEST_F(text, the_baseline_starts_at_the_point)
{
    view->DrawString("I", BPoint { 10, 30 });
    // Starting values outside the expected ranges, so the checks fail if no fully covered pixel is
    // found.
    int lowest = -1;
    int leftmost = 1000;
    for (int32 y = 0; y < 40; ++y)
        for (int32 x = 0; x < 100; ++x)
            if (window->content().row(y)[x] == 0xffff00u) {
                lowest = std::max(lowest, y);
                leftmost = std::min(leftmost, x);
            }
    // "I" has no part below the baseline, so its lowest full row is the one just above y 30.
    EXPECT_EQ(lowest, 29);
    EXPECT_GE(leftmost, 10);
    // Leaves up to three pixels for the blank margin at the letter's left.
    EXPECT_LE(leftmost, 13);
}

TEST_F(text, a_character_is_drawn_like_a_one_letter_string)
{
    view->DrawChar('_', BPoint { 10, 30 });
    const std::vector<uint32> single = pixels();
    // Clears the first drawing. This view has no Draw of its own, so the second starts from plain
    // blue as the first did.
    view->Invalidate();
    view->DrawString("_", BPoint { 10, 30 });
    EXPECT_EQ(pixels(), single);
}

// The box of the pixels that are not the view colour.
irect inkbox(const BBitmap& picture)
{
    // The default box must be one that unite treats as empty; a box at 0,0 would pull the result
    // to the corner.
    irect box;
    for (int32 y = 0; y < picture.height(); ++y)
        for (int32 x = 0; x < picture.width(); ++x)
            if (picture.row(y)[x] != blue)
                box = unite(box, irect { x, y, x, y });
    return box;
}

TEST_F(text, at_scale_two_text_is_rasterised_at_twice_its_size_with_its_edges_smooth_in_device_pixels)
{
    const float width = view->StringWidth("ZEM ok");
    view->DrawString("ZEM ok", BPoint { 5, 25 });
    const irect atone = inkbox(window->content());

    // The store comes back cleared at its new size, so the text is drawn once more at the same
    // content point.
    setstorescale(window, 2);
    view->DrawString("ZEM ok", BPoint { 5, 25 });
    const BBitmap& store = window->content();
    ASSERT_EQ(store.width(), 200);
    // Enlarged text would have every two by two block of one value; here the
    // glyphs' edges cut through the blocks with blends between the colours.
    int32 cutblocks = 0;
    int32 blends = 0;
    // Steps of two, so each block matches one content pixel.
    for (int32 y = 0; y < store.height(); y += 2)
        for (int32 x = 0; x < store.width(); x += 2) {
            const uint32 corner = store.row(y)[x];
            // A block is cut when one of its other three pixels differs from its top-left one.
            cutblocks += store.row(y)[x + 1] != corner || store.row(y + 1)[x] != corner || store.row(y + 1)[x + 1] != corner;
            // Samples two of the four pixels. A blend has green strictly between 0 and 255, while
            // plain blue and red have 0 and yellow has 255.
            for (const uint32 p : { corner, store.row(y + 1)[x + 1] })
                blends += p != blue && ((p >> 8) & 0xff) > 0 && ((p >> 8) & 0xff) < 255;
        }
    EXPECT_GT(cutblocks, 40);
    EXPECT_GT(blends, 20);
    // The layout stays that of the content: the same width, the same place.
    EXPECT_EQ(view->StringWidth("ZEM ok"), width);
    const irect attwo = inkbox(store);
    // The box at scale 1 in device pixels. Glyphs rasterised at twice the size need not match
    // doubled ones exactly, hence the margins of 2 and 3 pixels.
    const irect doubled = scaleup(atone, 2);
    EXPECT_NEAR(attwo.left, doubled.left, 2);
    EXPECT_NEAR(attwo.right, doubled.right, 3);
    EXPECT_NEAR(attwo.top, doubled.top, 3);
    EXPECT_NEAR(attwo.bottom, doubled.bottom, 3);
}

TEST_F(text, invalid_bytes_draw_and_measure_as_the_replacement_character)
{
    // 0xff can never occur in UTF-8, so it counts as one replacement character, and so does a lead
    // byte cut off from its second byte.
    EXPECT_EQ(view->StringWidth("a\xff"), view->StringWidth("a\xEF\xBF\xBD"));
    EXPECT_EQ(view->StringWidth("\xC3"), view->StringWidth("\xEF\xBF\xBD"));
    // The encoding of a surrogate is not valid UTF-8, and each of its three bytes is replaced
    // separately.
    EXPECT_EQ(view->StringWidth("\xED\xA0\x80"), 3 * view->StringWidth("\xEF\xBF\xBD"));
    view->DrawString("\xff\xfe\xC0\xAF", BPoint { 5, 25 });
    // Shows only that something was drawn: 100 by 40 pixels of pure blue would be an untouched
    // view.
    EXPECT_NE(pixels(), std::vector<uint32>(100 * 40, blue));
}

TEST(loneview, a_view_outside_a_window_keeps_its_state_draws_nothing_and_still_measures)
{
    headless::enable(desktoptext);
    BView view(BRect(0, 0, 99, 99), "lone", 0, B_WILL_DRAW);
    view.SetViewColor(1, 2, 3);
    view.SetHighColor(4, 5, 6);
    view.SetFont(be_bold_font);
    view.SetFontSize(20);
    view.Hide();
    // Neither drawing call has a window to paint on, and the view is hidden as well; both must
    // simply return and leave the state as set.
    view.FillRect(view.Bounds());
    view.DrawString("ZEM", BPoint { 5, 20 });
    EXPECT_TRUE(view.IsHidden());
    EXPECT_EQ(view.ViewColor().blue, 3);
    EXPECT_EQ(view.HighColor().red, 4);
    EXPECT_EQ(view.StringWidth(""), 0);
    EXPECT_GT(view.StringWidth("ZEM"), 30);
    EXPECT_GT(view.StringWidth("ZEMZEM"), view.StringWidth("ZEM"));
    view.SetFontSize(10);
    // The bounds of 30 on both sides show that the new size takes effect on a view that is already
    // in use.
    EXPECT_LT(view.StringWidth("ZEM"), 30);
}

TEST(loneview, focus_moves_between_views_of_one_tree_outside_a_window)
{
    BView root(BRect(0, 0, 99, 99), "root", 0, 0);
    auto* child = new BView(BRect(0, 0, 9, 9), "child", 0, 0);
    root.AddChild(child);
    child->MakeFocus(true);
    EXPECT_TRUE(child->IsFocus());
    // One view of a tree has the focus at a time, so giving it to the root must take it from the
    // child, even with no window to keep track of it.
    root.MakeFocus(true);
    EXPECT_TRUE(root.IsFocus());
    EXPECT_FALSE(child->IsFocus());
}

}

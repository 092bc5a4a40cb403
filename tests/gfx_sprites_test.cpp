/*
 * Checks how drawchrs() erases and paints the player and the monsters in framebm, driven by the
 * positions, looks and draw flags in the board. A test places characters with put() and
 * putplayer(), calls drawchrs(), and compares a 28-pixel square of the frame with composed(),
 * which paints the expected layers over the same square of the background. The order of the layers
 * in that list is thus the stacking order under test. The last test covers copybm(), the plain
 * rectangle copy.
 */
#include "gfx/patterns.h"
#include "support/gamefixture.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr uint32 yellow = 0xFFFF00;
constexpr uint32 white = 0xFFFFFF;

// Holds a reference, so the pattern must outlive the layer; the helpers below refer to elements of
// the picture tables.
struct layer {
    const cgpat28& pattern;
    uint32 color;
};

class sprites : public gamefixture {
protected:
    // The frame starts as a copy of the background, so squares nobody has painted compare equal to
    // it.
    sprites()
    {
        view->initscene();
        std::memcpy(view->framebm->Bits(), view->backbm->Bits(), view->backbm->BitsLength());
    }

    using square = std::vector<uint32>;

    square framesquare(int32 x, int32 y) const { return squareof(*view->framebm, x, y); }

    // The background's square with these layers painted over it in order.
    square composed(int32 x, int32 y, std::initializer_list<layer> layers) const
    {
        // The square is a tight 28 by 28 buffer, hence the row length of 28 given to pic28().
        square expected = squareof(*view->backbm, x, y);
        for (const layer& l : layers)
            gameview::pic28(expected.data(), 28, l.pattern, static_cast<int32>(l.color));
        return expected;
    }

    // Asks for painting only and leaves ox and oy alone. A test that wants erasing must set both,
    // and the flag, on the returned monster.
    monster& put(int32 index, int32 x, int32 y, int8 dir, uint8 look)
    {
        monster& m = view->board.mon[index];
        m.x = x;
        m.y = y;
        m.dir = dir;
        m.look = look;
        m.draw = draw_paint;
        return m;
    }

    // anim belongs to the board, not to the player, and selects the mouth's phase.
    void putplayer(int32 x, int32 y, int8 dir, int32 anim, int8 die = 0)
    {
        view->board.player.x = x;
        view->board.player.y = y;
        view->board.player.dir = dir;
        view->board.player.die = die;
        view->board.player.draw = draw_paint;
        view->board.anim = anim;
    }

    std::vector<uint32> frame() const
    {
        const auto* first = static_cast<const uint32*>(view->framebm->Bits());
        return std::vector<uint32>(first, first + view->framebm->BitsLength() / sizeof(uint32));
    }

private:
    static square squareof(const BBitmap& bitmap, int32 x, int32 y)
    {
        square pixels;
        for (int32 r = 0; r < 28; ++r)
            pixels.insert(pixels.end(), bitmap.row(y + r) + x, bitmap.row(y + r) + x + 28);
        return pixels;
    }
};

layer body(int32 monster, int32 frame) { return { mon_pat[frame], mon_col[monster] }; }
layer eyewhites(int32 look) { return { eye_pat[2 * look], white }; }
layer eyerims(int32 look) { return { eye_pat[2 * look + 1], 0 }; }
// Colours come in pairs, body then face: 4 and 5 when frightened, 6 and 7 for the other half of a
// flash.
layer frightenedbody(int32 frame, int32 colors) { return { mon_pat[frame], mon_col[colors] }; }
layer frightenedface(int32 colors) { return { mon_pat[2], mon_col[colors + 1] }; }
layer zem(int32 n) { return { zem_pat[n], yellow }; }

constexpr int32 up = 0;    // eye_pat pairs
constexpr int32 down = 1;
constexpr int32 left = 2;
constexpr int32 right = 3;

// All three share one square, so only the painting order decides what shows. The frightened
// monster has the higher number and the hunting one the lower, with the player between them.
TEST_F(sprites, the_player_covers_a_frightened_monster_and_a_hunting_one_covers_the_player)
{
    put(1, 26, 74, dir_right, look_normal);
    put(2, 26, 74, dir_up, look_frightened);
    putplayer(26, 74, dir_left, 1);
    view->board.monanim = 0;
    view->drawchrs();
    EXPECT_EQ(framesquare(26, 74), composed(26, 74, {
        frightenedbody(0, 4), frightenedface(4),
        zem(8),
        body(1, 0), eyewhites(right), eyerims(right),
    }));
}

// Painting runs from the higher number to the lower. With monanim at 1, the bodies use the second
// hem.
TEST_F(sprites, among_monsters_on_one_square_the_lower_number_is_on_top)
{
    put(0, 26, 74, dir_down, look_normal);
    put(3, 26, 74, dir_up, look_normal);
    put(1, 122, 74, dir_left, look_eyes);
    put(2, 122, 74, dir_right, look_frightened);
    view->board.monanim = 1;
    view->drawchrs();
    EXPECT_EQ(framesquare(26, 74), composed(26, 74, {
        body(3, 1), eyewhites(up), eyerims(up),
        body(0, 1), eyewhites(down), eyerims(down),
    }));
    EXPECT_EQ(framesquare(122, 74), composed(122, 74, {
        frightenedbody(1, 4), frightenedface(4),
        eyewhites(left), eyerims(left),
    }));
}

struct picturecase {
    int8 die;
    int32 anim;
    int8 dir;
    int32 picture;
};

// While die is 0 to 6 the direction gives a first picture, 1 up, 4 down, 7 left or 10 right, and
// anim adds 0, 1, 2, closed, 2, 1 over its six phases; closed is picture 0. So left with anim 4 is
// 7 + 2 = 9. Directions 0 and 3 use the upward pictures. From die 7 on, direction and anim no
// longer matter: 7 to 9 show 3, 2, 1 and 10 to 12 show 13, 14, 15.
const picturecase picturecases[] = {
    { 0, 0, dir_right, 10 }, { 0, 1, dir_right, 11 }, { 0, 2, dir_right, 12 },
    { 0, 3, dir_right, 0 }, { 0, 4, dir_right, 12 }, { 0, 5, dir_right, 11 },
    { 0, 0, dir_up, 1 }, { 0, 2, dir_down, 6 }, { 0, 4, dir_left, 9 },
    { 0, 3, dir_down, 0 }, { 0, 1, 0, 2 }, { 0, 5, 3, 2 },
    { 6, 4, dir_down, 6 }, { 1, 0, dir_left, 7 },
    { 7, 0, dir_left, 3 }, { 8, 3, dir_right, 2 }, { 9, 5, dir_down, 1 },
    { 10, 0, dir_left, 13 }, { 11, 3, dir_up, 14 }, { 12, 1, dir_right, 15 },
};

TEST_F(sprites, the_players_picture_follows_death_mouth_phase_and_direction)
{
    // The cases share one square and none sets draw_erase, so painting the player has to restore
    // the background there first. Otherwise the closed disc of anim 3 would still fill the mouth
    // of the next case.
    for (const picturecase& c : picturecases) {
        putplayer(154, 282, c.dir, c.anim, c.die);
        view->drawchrs();
        EXPECT_EQ(framesquare(154, 282), composed(154, 282, { zem(c.picture) }))
            << "die " << int { c.die } << " anim " << c.anim << " dir " << int { c.dir }
            << " should show picture " << c.picture;
    }
}

TEST_F(sprites, a_flashing_monster_takes_turns_of_four_calls_a_frightened_one_stays_blue)
{
    view->board.monanim = 0;
    for (int32 call = 0; call < 8; ++call) {
        for (int32 i : { 0, 1 }) {
            monster& m = put(i, 26 + 96 * i, 74, dir_left, i == 0 ? look_flashing : look_frightened);
            // The old position equals the new one, so each call wipes the monster's last picture;
            // without that, pixels of the previous hem would remain.
            m.ox = m.x;
            m.oy = m.y;
            m.draw = draw_erase | draw_paint;
        }
        // drawchrs() advances monanim by one per call. Its lowest bit picks the hem, and its upper
        // half, 4 to 7, the second pair of colours.
        const int32 hem = call & 1;
        const int32 flashing = call < 4 ? 4 : 6;
        view->drawchrs();
        EXPECT_EQ(framesquare(26, 74), composed(26, 74, { frightenedbody(hem, flashing), frightenedface(flashing) }))
            << "call " << call;
        EXPECT_EQ(framesquare(122, 74), composed(122, 74, { frightenedbody(hem, 4), frightenedface(4) }))
            << "call " << call;
    }
}

TEST_F(sprites, eyes_alone_look_the_monsters_way_over_what_lies_beneath)
{
    const struct {
        int8 dir;
        int32 look;
    } cases[] = { { dir_up, up }, { dir_down, down }, { dir_left, left }, { dir_right, right }, { 0, up } };
    int32 x = 26;
    for (const auto& c : cases) {
        put(3, x, 74, c.dir, look_eyes);
        view->drawchrs();
        EXPECT_EQ(framesquare(x, 74), composed(x, 74, { eyewhites(c.look), eyerims(c.look) })) << "dir " << int { c.dir };
        // Steps of 32 keep the 28-pixel squares apart, so eyes painted earlier do not disturb the
        // next case.
        x += 32;
    }
}

// The first call clears the player's flag, so the second paints just the eyes. The player must
// still show beneath them.
TEST_F(sprites, a_monster_is_painted_without_erasing_its_own_square)
{
    putplayer(154, 282, dir_left, 0);
    view->drawchrs();
    put(0, 154, 282, dir_up, look_eyes);
    view->drawchrs();
    EXPECT_EQ(framesquare(154, 282), composed(154, 282, { zem(7), eyewhites(up), eyerims(up) }));
}

// If each character were erased and painted in turn, the monster's erasing could wipe out the
// freshly painted player.
TEST_F(sprites, all_erasing_comes_before_any_painting)
{
    // Monster 0 leaves the square the player is painted on in the same call.
    monster& m = put(0, 122, 74, dir_right, look_normal);
    m.ox = 154;
    m.oy = 282;
    m.draw = draw_erase | draw_paint;
    putplayer(154, 282, dir_left, 0);
    view->drawchrs();
    EXPECT_EQ(framesquare(154, 282), composed(154, 282, { zem(7) }));
}

// Erasing works at ox and oy, painting at x and y. The player's x and y are moved to a new square
// to show that nothing is painted there.
TEST_F(sprites, an_erase_only_call_restores_the_background_and_paints_nothing)
{
    putplayer(154, 282, dir_left, 0);
    put(2, 26, 74, dir_up, look_normal);
    view->drawchrs();
    const square playerleft = framesquare(26, 346);

    view->board.player.ox = 154;
    view->board.player.oy = 282;
    view->board.player.x = 26;
    view->board.player.y = 346;
    view->board.player.draw = draw_erase;
    view->board.mon[2].ox = 26;
    view->board.mon[2].oy = 74;
    view->board.mon[2].draw = draw_erase;
    view->drawchrs();
    EXPECT_EQ(framesquare(154, 282), composed(154, 282, {}));
    EXPECT_EQ(framesquare(26, 74), composed(26, 74, {}));
    EXPECT_EQ(framesquare(26, 346), playerleft);
}

TEST_F(sprites, a_call_with_no_flags_changes_nothing_but_the_animation_counter)
{
    putplayer(154, 282, dir_left, 0);
    put(1, 26, 74, dir_up, look_normal);
    view->drawchrs();
    EXPECT_EQ(view->board.player.draw, 0);
    EXPECT_EQ(view->board.mon[1].draw, 0);
    const std::vector<uint32> before = frame();
    // The counter runs from 0 to 7 and wraps, even when no character is drawn.
    view->board.monanim = 6;
    view->drawchrs();
    EXPECT_EQ(view->board.monanim, 7);
    view->drawchrs();
    EXPECT_EQ(view->board.monanim, 0);
    EXPECT_EQ(frame(), before);
}

TEST_F(sprites, a_monster_of_no_known_look_is_not_painted)
{
    put(0, 26, 74, dir_up, 0);
    put(1, 122, 74, dir_up, 5);
    view->drawchrs();
    EXPECT_EQ(framesquare(26, 74), composed(26, 74, {}));
    EXPECT_EQ(framesquare(122, 74), composed(122, 74, {}));
}

TEST_F(sprites, copybm_copies_exactly_the_rectangle)
{
    BBitmap& back = *view->backbm;
    BBitmap& frame = *view->framebm;
    for (int32 y = 0; y < back.height(); ++y)
        for (int32 x = 0; x < back.width(); ++x) {
            // Each value encodes its position, such as 398350 for column 350 in row 398, so
            // copying from the wrong place would show.
            back.row(y)[x] = static_cast<uint32>(y * 1000 + x);
            frame.row(y)[x] = 0;
        }
    view->copybm(&back, &frame, 350, 398, 3, 3);
    // A zero height or a negative width must copy nothing.
    view->copybm(&back, &frame, 5, 7, 3, 0);
    view->copybm(&back, &frame, 5, 7, -3, 2);
    for (int32 y = 0; y < back.height(); ++y)
        for (int32 x = 0; x < back.width(); ++x) {
            // No right or lower limit is needed, because the first rectangle reaches the bitmap's
            // last column and row.
            const bool inside = x >= 350 && y >= 398;
            ASSERT_EQ(frame.row(y)[x], inside ? back.row(y)[x] : 0u) << x << ", " << y;
        }
}

}

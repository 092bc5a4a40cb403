/*
 * Checks how the desktop window places the game's content, reads its own keys and presents its
 * icon. Window sizes go through fitcontent, and the fit it returns goes on to contentpoint, which
 * turns a window position back into a content pixel or into nothing. Key events built by hand go
 * to commandof without any SDL window. The icon test alone uses the program fixture, and compares
 * the running window's bitmap with the bytes from which the desktop's icon files are drawn.
 */
#include "gfx/icon.h"
#include "platform/sdl/keys.h"
#include "platform/screen.h"
#include "support/programfixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The main window's content: 376 by 476 pixels.
constexpr int32 content_width = 376;
constexpr int32 content_height = 476;

struct fitcase {
    const char* name;
    int32 windowwidth;
    int32 windowheight;
    contentfit expected;
};

// Expected values are factor, left, top, width and height. For 1920 by 1080, 376 fits five times
// across but 476 only twice down, so the factor is 2 and the content is 752 by 952; the borders
// are (1920 - 752) / 2 = 584 and (1080 - 952) / 2 = 64. An odd remainder rounds down: (751 - 376)
// / 2 gives 187. The factor does not fall below 1 nor an offset below 0, so a window that is too
// small cuts off the right and the bottom.
const fitcase fitcases[] = {
    { "the window's own size", 376, 476, { 1, 0, 0, 376, 476 } },
    { "a full-HD screen: twice, centred", 1920, 1080, { 2, 584, 64, 752, 952 } },
    { "a 4K screen: four times, the height decides", 3840, 2160, { 4, 1168, 128, 1504, 1904 } },
    { "exactly twice the content", 752, 952, { 2, 0, 0, 752, 952 } },
    { "one pixel short of twice: once, centred", 751, 952, { 1, 187, 238, 376, 476 } },
    { "a wide window: the height decides", 2000, 500, { 1, 812, 12, 376, 476 } },
    { "smaller than the content: once, its top-left part shown", 300, 200, { 1, 0, 0, 376, 476 } },
    { "too narrow but tall enough: centred from top to bottom", 300, 1000, { 1, 0, 262, 376, 476 } },
    { "a window of no size", 0, 0, { 1, 0, 0, 376, 476 } },
};

TEST(screen, the_content_takes_the_largest_whole_factor_that_fits_and_sits_centred)
{
    for (const fitcase& c : fitcases) {
        const contentfit fit = fitcontent(c.windowwidth, c.windowheight, content_width, content_height);
        EXPECT_EQ(fit.factor, c.expected.factor) << c.name;
        EXPECT_EQ(fit.left, c.expected.left) << c.name;
        EXPECT_EQ(fit.top, c.expected.top) << c.name;
        EXPECT_EQ(fit.width, c.expected.width) << c.name;
        EXPECT_EQ(fit.height, c.expected.height) << c.name;
    }
}

// With both content sides 0 no factor can be found by dividing, so this case needs an answer of
// its own: an empty fit in which even the point 0, 0 hits nothing.
TEST(screen, content_of_no_size_is_shown_nowhere)
{
    const contentfit fit = fitcontent(1920, 1080, 0, 0);
    EXPECT_EQ(fit.width, 0);
    EXPECT_FALSE(contentpoint(fit, 0, 0));
}

struct pointcase {
    const char* name;
    int32 windowwidth;
    int32 windowheight;
    int32 x;
    int32 y;
    std::optional<BPoint> expected;
};

// At factor 2 two screen pixels share one content pixel in each direction: x 584 and 585 both give
// 0, and 586 gives 1. The last column is 1335, as (1335 - 584) / 2 rounds down to 375, and 1336 =
// 584 + 752 is the first one outside. The cases on either side of each edge catch a bound that is
// off by one.
const pointcase pointcases[] = {
    { "1:1, the top-left pixel", 376, 476, 0, 0, BPoint { 0, 0 } },
    { "1:1, the bottom-right pixel", 376, 476, 375, 475, BPoint { 375, 475 } },
    { "1:1, the About corner", 376, 476, 320, 10, BPoint { 320, 10 } },
    { "twice, the content's first pixel", 1920, 1080, 584, 64, BPoint { 0, 0 } },
    { "twice, the same content pixel a screen pixel on", 1920, 1080, 585, 65, BPoint { 0, 0 } },
    { "twice, the next content pixel", 1920, 1080, 586, 66, BPoint { 1, 1 } },
    { "twice, the content's last pixel", 1920, 1080, 1335, 1015, BPoint { 375, 475 } },
    { "twice, the About corner", 1920, 1080, 584 + 640, 64 + 20, BPoint { 320, 10 } },
    { "the border left of the content", 1920, 1080, 583, 500, std::nullopt },
    { "the border above the content", 1920, 1080, 900, 63, std::nullopt },
    { "the border right of the content", 1920, 1080, 1336, 500, std::nullopt },
    { "the border below the content", 1920, 1080, 900, 1016, std::nullopt },
    { "a screen corner", 1920, 1080, 0, 0, std::nullopt },
    { "a window smaller than the content, its last pixel", 300, 200, 299, 199, BPoint { 299, 199 } },
    { "a point left of the window", 376, 476, -1, 10, std::nullopt },
};

TEST(screen, a_window_point_maps_to_the_content_pixel_under_it_and_the_border_to_nothing)
{
    for (const pointcase& c : pointcases) {
        const auto where = contentpoint(fitcontent(c.windowwidth, c.windowheight, content_width, content_height), c.x, c.y);
        // This has to stop the test on a mismatch, because the branch below reads c.expected
        // whenever where holds a point.
        ASSERT_EQ(where.has_value(), c.expected.has_value()) << c.name;
        if (where) {
            EXPECT_EQ(where->x, c.expected->x) << c.name;
            EXPECT_EQ(where->y, c.expected->y) << c.name;
        }
    }
}

// The event is zeroed first, so fields not set here have a known value. The scancode is looked up
// from the key, to keep both descriptions of the key in agreement.
SDL_Event keydown(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    return event;
}

struct commandcase {
    const char* name;
    SDL_Event event;
    windowcommand command;
};

TEST(screen, the_window_keys_are_told_apart_and_other_keys_go_to_the_game)
{
    // Only the type is changed and the key state still says pressed, so the answer none has to
    // come from the event's type.
    SDL_Event release = keydown(SDLK_F11);
    release.type = SDL_KEYUP;
    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    const windowcommand none = windowcommand::none;
    // Some cases add KMOD_NUM or Shift to the modifier that matters, so a command has to test for
    // the Alt or Ctrl bit and cannot compare the whole modifier value. Either the left or the
    // right key is enough.
    const commandcase cases[] = {
        { "F11", keydown(SDLK_F11), windowcommand::fullscreen },
        { "Shift+F11", keydown(SDLK_F11, KMOD_LSHIFT), windowcommand::fullscreen },
        { "left Alt+Enter", keydown(SDLK_RETURN, KMOD_LALT), windowcommand::fullscreen },
        { "right Alt+keypad Enter", keydown(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM), windowcommand::fullscreen },
        { "Enter", keydown(SDLK_RETURN), none },
        { "Control+Enter", keydown(SDLK_RETURN, KMOD_LCTRL), none },
        { "Alt alone", keydown(SDLK_LALT, KMOD_LALT), none },
        { "Alt+cursor up", keydown(SDLK_UP, KMOD_LALT), none },
        { "F12", keydown(SDLK_F12), none },
        { "F11 released", release, none },
        { "typed text", text, none },
        { "left Ctrl+Q", keydown(SDLK_q, KMOD_LCTRL), windowcommand::quit },
        { "right Ctrl+Shift+Q", keydown(SDLK_q, KMOD_RCTRL | KMOD_LSHIFT), windowcommand::quit },
        { "Q", keydown(SDLK_q), none },
        { "Alt+Q", keydown(SDLK_q, KMOD_LALT), none },
        { "Ctrl+plus", keydown(SDLK_PLUS, KMOD_LCTRL), windowcommand::larger },
        { "Ctrl+=", keydown(SDLK_EQUALS, KMOD_LCTRL), windowcommand::larger },
        { "Ctrl+Shift+=", keydown(SDLK_EQUALS, KMOD_LCTRL | KMOD_LSHIFT), windowcommand::larger },
        { "Ctrl+keypad plus", keydown(SDLK_KP_PLUS, KMOD_LCTRL), windowcommand::larger },
        { "Ctrl+minus", keydown(SDLK_MINUS, KMOD_LCTRL), windowcommand::smaller },
        { "Ctrl+keypad minus", keydown(SDLK_KP_MINUS, KMOD_RCTRL), windowcommand::smaller },
        { "Ctrl+0", keydown(SDLK_0, KMOD_LCTRL), windowcommand::automatic },
        { "Ctrl+keypad 0", keydown(SDLK_KP_0, KMOD_LCTRL | KMOD_NUM), windowcommand::automatic },
        { "keypad plus", keydown(SDLK_KP_PLUS), none },
        { "minus", keydown(SDLK_MINUS), none },
        { "0", keydown(SDLK_0), none },
    };
    for (const commandcase& c : cases)
        EXPECT_EQ(commandof(c.event), c.command) << c.name;
}

class windowicon : public programfixture {};

TEST_F(windowicon, the_main_window_shows_the_yellow_player_with_its_mouth_open_to_the_right)
{
    // The window exists only once the program has started, so this comes before the icon is asked
    // for.
    start();
    const std::optional<BBitmap> picture = window->icon();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 64);
    ASSERT_EQ(picture->height(), 64);
    EXPECT_EQ(picture->ColorSpace(), B_RGBA32);
    // Alpha is in the top byte, followed by red, green and blue; a pixel of 0 is therefore fully
    // transparent.
    constexpr uint32 opaqueyellow = 0xFFFFFF00;
    // Columns 4 and 59 mirror each other, as 63 - 4 = 59, so a full disc would be yellow at both
    // and only the mouth makes them differ.
    EXPECT_EQ(picture->row(32)[4], opaqueyellow) << "the back of the disc";
    EXPECT_EQ(picture->row(32)[59], 0u) << "the open mouth";
    EXPECT_EQ(picture->row(0)[0], 0u) << "a corner";
    // The desktop's icon files are drawn from the same picture.
    const std::vector<uint8> bytes = icon::pixels(64);
    for (int32 y = 0; y < 64; ++y)
        for (int32 x = 0; x < 64; ++x) {
            const uint8* p = &bytes[(static_cast<std::size_t>(y) * 64 + x) * icon::channels];
            // The bytes come as red, green, blue, alpha and are packed with alpha on top: 255,
            // 255, 0, 255 becomes 0xFFFFFF00. Each byte is widened to uint32 before its shift,
            // since 255 << 24 does not fit a signed int.
            const uint32 expected = uint32 { p[3] } << 24 | uint32 { p[0] } << 16 | uint32 { p[1] } << 8 | p[2];
            // Stops at the first wrong pixel, where going on could report up to 4096 of them.
            ASSERT_EQ(picture->row(y)[x], expected) << x << "," << y;
        }
}

}

// The page's text and keys against the desktop's: the same faces, cut to the
// glyphs the page draws, which draw as the whole faces do; text as wide as
// the desktop's but for the rasterisers' rounding, lines as high with the
// baseline in the same row, and the desktop's key bytes.
#include "game/layout.h"
#include "platform/keycodes.h"
#include "platform/sdl/faces.h"
#include "platform/sdl/text.h"
#include "platform/web/keys.h"
#include "platform/web/typeface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <list>
#include <vector>

namespace {

// A face read from its file, whose bytes the test keeps to its end as the
// page keeps its own.
typeface loadface(const char* file)
{
    static std::list<std::vector<unsigned char>> files;
    std::ifstream in(file, std::ios::binary);
    return typeface(files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// The faces as the page ships them.
const typeface& pageface(BFont::face face)
{
    static const typeface plain = loadface(ZEM_PAGE_PLAIN_FILE);
    static const typeface bold = loadface(ZEM_PAGE_BOLD_FILE);
    return face == BFont::face::bold ? bold : plain;
}

// A code point as UTF-8, as the platform hands text over.
std::string utf8(char32_t code)
{
    if (code < 0x80)
        return std::string(1, static_cast<char>(code));
    if (code < 0x800)
        return { static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F)) };
    return { static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
        static_cast<char>(0x80 | (code & 0x3F)) };
}

struct sample {
    BFont::face face;
    float size;
    std::string text;
};

// The texts the game draws, in the faces and sizes it draws them.
std::vector<sample> gametexts()
{
    std::vector<sample> all;
    const auto bold = [&](const char* text) { all.push_back({ BFont::face::bold, 20, text }); };
    for (const auto& text : layout::labels)
        bold(text.text);
    for (const auto& text : layout::name_texts)
        bold(text.text);
    for (const auto& text : layout::title_texts)
        bold(text.text);
    for (const char* text : { "000000", "010000", "10", "READY !", "GAME OVER", "Nolv", "WEB            " })
        bold(text);
    all.push_back({ BFont::face::plain, 18, "ZEM  ver." ZEM_VERSION });
    for (const char* text : { "1998. 5.29", "by the zem developers", "contact: zem issue tracker" })
        all.push_back({ BFont::face::plain, 12, text });
    return all;
}

TEST(PageText, ShipsTheFacesTheDesktopFinds)
{
    const facefiles desktop = findfaces();
    EXPECT_EQ(desktop.plain, ZEM_PLAIN_FACE);
    EXPECT_EQ(desktop.bold, ZEM_BOLD_FACE);
}

// Every character a name can hold, alone and between two letters that the
// faces kern, and the replacement character: the page's faces draw them
// pixel for pixel as the whole faces.
TEST(PageText, TheShippedFacesDrawEveryCharacterANameCanHoldAsTheWholeFaces)
{
    const typeface plain = loadface(ZEM_PLAIN_FACE);
    const typeface bold = loadface(ZEM_BOLD_FACE);
    std::vector<char32_t> codes { 0xFFFD };
    for (char32_t code = 1; code <= 0xFF; ++code)
        codes.push_back(code);
    for (const auto& [whole, face] : { std::pair { &plain, BFont::face::plain }, std::pair { &bold, BFont::face::bold } })
        for (const char32_t code : codes)
            for (const std::string& text : { utf8(code), "AV" + utf8(code) + "To" }) {
                const glyphrun want = whole->render(text, 20);
                const glyphrun got = pageface(face).render(text, 20);
                ASSERT_EQ(got.width, want.width) << "U+" << std::hex << static_cast<uint32>(code);
                ASSERT_EQ(got.height, want.height);
                ASSERT_EQ(got.ascent, want.ascent);
                ASSERT_EQ(got.coverage, want.coverage) << "U+" << std::hex << static_cast<uint32>(code);
            }
}

// Each rasteriser fits each advance to whole pixels its own way: the
// desktop's grid-fits (hints) its glyphs, the page's rounds them. Two widths
// part by at most a pixel a character.
TEST(PageText, IsAsWideAsTheDesktopsButForRounding)
{
    for (const sample& s : gametexts()) {
        const float desktop = measuretext(s.face, s.size, s.text);
        const float page = static_cast<float>(pageface(s.face).measure(s.text, s.size));
        EXPECT_LE(std::fabs(page - desktop), static_cast<float>(s.text.size())) << s.text << " at " << s.size;
    }
}

TEST(PageText, LinesAreAsHighWithTheBaselineInTheSameRow)
{
    for (const sample& s : gametexts()) {
        const glyphrun desktop = rendertext(s.face, s.size, s.text);
        const glyphrun page = pageface(s.face).render(s.text, s.size);
        EXPECT_EQ(page.height, desktop.height) << s.text;
        EXPECT_EQ(page.ascent, desktop.ascent) << s.text;
        ASSERT_EQ(page.coverage.size(), static_cast<std::size_t>(page.width) * page.height) << s.text;
        EXPECT_TRUE(std::any_of(page.coverage.begin(), page.coverage.end(), [](uint8 c) { return c == 255; })) << s.text;
        EXPECT_TRUE(std::any_of(page.coverage.begin(), page.coverage.end(), [](uint8 c) { return c > 0 && c < 255; }))
            << s.text << ": edges are smooth";
    }
}

TEST(PageText, NothingToDrawForNoFont)
{
    static constexpr unsigned char nofont[] = { 1, 2, 3 };
    const typeface none(nofont);
    EXPECT_FALSE(none.usable());
    EXPECT_EQ(none.measure("zem", 20), 0);
    EXPECT_EQ(none.render("zem", 20).width, 0);
}

struct keycase {
    const char* key;
    bool command;
    std::string bytes;
};

TEST(PageKeys, F11AndAltEnterSwitchFullScreen)
{
    EXPECT_EQ(fullscreenkey("F11", false), fullscreen::browsers);
    EXPECT_EQ(fullscreenkey("F11", true), fullscreen::browsers);
    EXPECT_EQ(fullscreenkey("Enter", true), fullscreen::pages);
    EXPECT_EQ(fullscreenkey("Enter", false), fullscreen::none);
    EXPECT_EQ(fullscreenkey("F10", false), fullscreen::none);
}

TEST(PageKeys, DeliverTheDesktopsBytes)
{
    const keycase cases[] = {
        { "a", false, "a" }, { "A", false, "A" }, { " ", false, " " }, { "8", false, "8" },
        { "\xC3\xA9", false, "\xC3\xA9" }, { "a", true, "" },
        { "ArrowLeft", false, std::string(1, B_LEFT_ARROW) }, { "ArrowRight", false, std::string(1, B_RIGHT_ARROW) },
        { "ArrowUp", false, std::string(1, B_UP_ARROW) }, { "ArrowDown", false, std::string(1, B_DOWN_ARROW) },
        { "ArrowUp", true, std::string(1, B_UP_ARROW) },
        { "Enter", false, std::string(1, B_ENTER) }, { "Backspace", false, std::string(1, B_BACKSPACE) },
        { "Tab", false, std::string(1, B_TAB) }, { "Escape", false, std::string(1, B_ESCAPE) },
        { "Delete", false, std::string(1, B_DELETE) }, { "Home", false, std::string(1, B_HOME) },
        { "End", false, std::string(1, B_END) }, { "PageUp", false, std::string(1, B_PAGE_UP) },
        { "PageDown", false, std::string(1, B_PAGE_DOWN) }, { "Insert", false, std::string(1, B_INSERT) },
        { "F1", false, "\x10\x01" }, { "F24", false, "\x10\x18" }, { "F25", false, "" },
        { "F0", false, "" }, { "F1x", false, "" },
        { "Shift", false, "" }, { "Dead", false, "" }, { "Clear", false, "" },
        { "Unidentified", false, "" }, { "", false, "" },
    };
    for (const keycase& c : cases)
        EXPECT_EQ(keybytes(c.key, c.command), c.bytes) << '"' << c.key << '"' << (c.command ? " with a command key" : "");
}

}

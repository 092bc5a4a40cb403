// The desktop's text: a number put together from digits rasterised once is
// the very coverage the face gives the number rasterised whole.
#include "platform/sdl/faces.h"
#include "platform/sdl/text.h"

#include <SDL2/SDL_ttf.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the reference picture: the font library lays out and draws the whole string in one call.
// It must run between TTF_Init and TTF_Quit.
glyphrun wholenumber(const std::string& file, int pixels, const std::string& number)
{
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // recorded here and an empty run goes back.
    EXPECT_NE(font, nullptr) << file;
    if (!font)
        return {};
    // Shaded rendering gives one byte per pixel, running from background to foreground, so the
    // bytes can be taken as coverage directly.
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(font, number.c_str(), SDL_Color { 255, 255, 255, 255 }, SDL_Color { 0, 0, 0, 255 });
    glyphrun run { surface->w, surface->h, TTF_FontAscent(font), {} };
    for (int y = 0; y < surface->h; ++y) {
        // Rows are pitch bytes apart, which can be more than the width; copying w bytes of each
        // keeps the padding out of the comparison.
        const auto* row = static_cast<const uint8*>(surface->pixels) + y * surface->pitch;
        run.coverage.insert(run.coverage.end(), row, row + surface->w);
    }
    SDL_FreeSurface(surface);
    TTF_CloseFont(font);
    return run;
}

}

TEST(DesktopText, NumbersAreTheFacesOwnWhateverDigitsTheyHold)
{
    ASSERT_EQ(TTF_Init(), 0);
    const facefiles files = findfaces();
    struct facesize {
        BFont::face face;
        // Refers to a string inside files, which therefore has to outlive the table.
        const std::string& file;
        int pixels;
    };
    // The score's face at scales 1 and 2, and the plain face's sizes.
    const facesize sizes[] = {
        { BFont::face::bold, files.bold, 20 },
        { BFont::face::bold, files.bold, 40 },
        { BFont::face::plain, files.plain, 12 },
        { BFont::face::plain, files.plain, 18 },
    };
    // 012345 and 678901 together hold all ten digits; the others repeat digits or mix them with
    // zeros.
    const char* numbers[] = { "0", "7", "10", "000000", "012345", "678901", "999999", "100010", "1111" };
    for (const facesize& s : sizes) {
        for (const char* number : numbers) {
            const glyphrun kept = rendertext(s.face, static_cast<float>(s.pixels), number);
            const glyphrun whole = wholenumber(s.file, s.pixels, number);
            EXPECT_EQ(kept.width, whole.width) << number << " at " << s.pixels;
            EXPECT_EQ(kept.height, whole.height) << number << " at " << s.pixels;
            EXPECT_EQ(kept.ascent, whole.ascent) << number << " at " << s.pixels;
            EXPECT_EQ(kept.coverage, whole.coverage) << number << " at " << s.pixels;
        }
    }
    TTF_Quit();
}

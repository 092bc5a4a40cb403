// The floor: the least an SDL program that shows text must do to show a
// 353 x 401 frame ten times a second in a window of the main window's size
// (376 x 476) with a six-digit number above it, drawn anew each pulse in the
// face the game draws its score with; all of it SCALE times as large when
// the second argument gives a scale, as the game's window at that scale.
// It does it the plainest way: each pulse it takes the events waiting,
// draws the number blended, puts its whole window surface on the screen
// and sleeps until the next pulse. Like any program that shows text on the
// user's machine it finds its face through the font configuration: the
// bold face of the family its argument names (bench/run.sh passes the family
// of the face the game has open). Its first frame goes to the screen as soon
// as the window is open, as the game's title does.
//
//   zem-bench-floor FAMILY [SCALE]
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int window_width = 376;
constexpr int window_height = 476;
// Right of the game's window, which opens at (50, 25), whatever the scale.
constexpr int window_left = 50;
constexpr int window_top = 25;
constexpr int window_spacing = 400;
constexpr int frame_width = 353;
constexpr int frame_height = 401;
constexpr Uint64 period_ms = 100;
constexpr int frame_left = 20;
constexpr int frame_top = 50;

// The score's size and place.
constexpr int number_pixels = 20;
constexpr int number_left = 5;
constexpr int number_baseline = 45;
constexpr SDL_Rect number_box { 0, 22, 101, 24 };

// The factor every size above is multiplied by.
int scale = 1;

SDL_Rect scaled(SDL_Rect r)
{
    return { r.x * scale, r.y * scale, r.w * scale, r.h * scale };
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "zem-bench-floor: %s\n", what);
    std::exit(2);
}

std::string facefile(const char* family)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        fail("no font configuration");
    const std::string name = std::string(family) + ":bold:roman:scalable=true";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern)
        fail("no font pattern");
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    std::string path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<char*>(file);
    if (match)
        FcPatternDestroy(match);
    FcConfigDestroy(config);
    if (path.empty())
        fail("no face for the number");
    return path;
}

void present(SDL_Window* window, SDL_Surface* frame, TTF_Font* face, Uint32 number)
{
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%06u", number % 1000000);
    SDL_Surface* digits = TTF_RenderUTF8_Blended(face, text, SDL_Color { 255, 255, 255, 255 });
    const SDL_Rect box = scaled(number_box);
    SDL_FillRect(screen, &box, 0);
    if (digits) {
        SDL_Rect at { number_left * scale, number_baseline * scale - TTF_FontAscent(face), digits->w, digits->h };
        SDL_BlitSurface(digits, nullptr, screen, &at);
        SDL_FreeSurface(digits);
    }
    SDL_Rect target = scaled({ frame_left, frame_top, frame_width, frame_height });
    SDL_BlitSurface(frame, nullptr, screen, &target);
    SDL_UpdateWindowSurface(window);
}

}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
        fail("usage: zem-bench-floor FAMILY [SCALE]");
    if (argc == 3 && (std::sscanf(argv[2], "%d", &scale) != 1 || scale < 1 || scale > 8))
        fail("the scale is a whole number from 1 to 8");
    // The window surface as a plain copy, as zem presents it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0)
        fail(SDL_GetError());
    TTF_Font* face = TTF_OpenFont(facefile(argv[1]).c_str(), number_pixels * scale);
    if (!face)
        fail(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("zem-bench-floor", window_left + window_spacing * scale, window_top,
        window_width * scale, window_height * scale, SDL_WINDOW_SHOWN);
    if (!window)
        fail(SDL_GetError());
    const SDL_Rect size = scaled({ 0, 0, frame_width, frame_height });
    std::vector<Uint32> pixels(static_cast<std::size_t>(size.w) * size.h, 0x202040);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.w, size.h, 32, size.w * 4,
        SDL_PIXELFORMAT_RGB888);
    Uint32 tick = 0;
    present(window, frame, face, tick);
    Uint64 next = SDL_GetTicks64() + period_ms;
    for (bool quit = false; !quit;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        if (const Uint64 now = SDL_GetTicks64(); now < next) {
            SDL_Delay(static_cast<Uint32>(next - now));
            continue;
        }
        next += period_ms;
        // Something changes every frame, as in the game.
        pixels[tick++ % pixels.size()] ^= 0xffffff;
        present(window, frame, face, tick);
    }
    SDL_FreeSurface(frame);
    TTF_CloseFont(face);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}

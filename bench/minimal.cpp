// The yardstick: the least an SDL program must do to show a 353 x 401 frame
// ten times a second in a window of the main window's size (376 x 476).
#include <SDL.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int window_width = 376;
constexpr int window_height = 476;
constexpr int frame_width = 353;
constexpr int frame_height = 401;
constexpr Uint64 period_ms = 100;

void present(SDL_Window* window, SDL_Surface* frame)
{
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen)
        return;
    SDL_Rect target { 20, 50, frame_width, frame_height };
    SDL_BlitSurface(frame, nullptr, screen, &target);
    SDL_UpdateWindowSurface(window);
}

}

int main(int, char**)
{
    // The window surface as a plain copy, as zem presents it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zem-bench-minimal: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("zem-bench-minimal", 450, 25, window_width, window_height, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "zem-bench-minimal: %s\n", SDL_GetError());
        return 2;
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(frame_width) * frame_height, 0x202040);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), frame_width, frame_height, 32,
        frame_width * 4, SDL_PIXELFORMAT_RGB888);
    Uint64 next = SDL_GetTicks64() + period_ms;
    Uint32 tick = 0;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, now < next ? static_cast<int>(next - now) : 0)) {
            if (event.type == SDL_QUIT)
                break;
            continue;
        }
        if (SDL_GetTicks64() < next)
            continue;
        next += period_ms;
        // Something changes every frame, as in the game.
        pixels[tick++ % pixels.size()] ^= 0xffffff;
        present(window, frame);
    }
    SDL_FreeSurface(frame);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

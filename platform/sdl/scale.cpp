/*
 * Picks the whole factor the windows are drawn at and resizes the open ones when it changes. The
 * environment, the kept setting and the factor that fits the desktop go through choose; applyscale
 * then stores the result in the desktop's shared scalestate and carries it to each window. The
 * main window's choice is made again after it opens and once its frame can be measured, since the
 * frame takes room from the content.
 */
#include "platform/sdl/scale.h"

#include "platform/backend.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/fullscreen.h"
#include "platform/sdl/scalechoice.h"
#include "platform/sdl/screenwindow.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/settings.h"

#include <SDL2/SDL_video.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

scalestate& kept()
{
    return thedesktop().scale;
}

// The desktop's area that windows may take, panels and docks left out; none
// when the display does not say.
extent usablearea(SDL_Window* screen)
{
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(screen ? std::max(0, SDL_GetWindowDisplayIndex(screen)) : 0, &usable) != 0)
        return {};
    return { usable.w, usable.h };
}

// What the window manager's decorations add to the window; none before the
// window is shown or where the window manager does not say.
extent frameof(SDL_Window* screen)
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (!screen || SDL_GetWindowBordersSize(screen, &top, &left, &bottom, &right) != 0)
        return {};
    // Borders of 4 at the left, right and bottom and 30 at the top give 8 by 34.
    return { left + right, top + bottom };
}

scalechoice choose(BWindow* main)
{
    return choosescale(std::getenv("ZEM_SCALE"), keptsettings().scale, fittingscale(main));
}

bool hasframe(BWindow* main)
{
    const extent frame = frameof(sdldata(main).screen);
    return frame.width > 0 || frame.height > 0;
}

}

int32 fittingscale(BWindow* main)
{
    const auto& s = windowaccess::of(main);
    SDL_Window* screen = sdldata(main).screen;
    return fittingscale({ s.width(), s.height() }, frameof(screen), usablearea(screen));
}

int32 chosenscale(BWindow* window)
{
    scalestate& s = kept();
    // 0 means nothing is chosen yet: the first window opened settles the factor, and later ones
    // reuse it.
    if (s.chosen == 0)
        s.chosen = choose(window).scale;
    return s.chosen;
}

void openatscale(BWindow* window)
{
    openscreen(window, chosenscale(window));
    if (window != mainwindow())
        return;
    choosescale(window);
    if (keptsettings().fullscreen)
        togglefullscreen(window);
}

void choosescale(BWindow* main)
{
    scalestate& s = kept();
    s.framed = hasframe(main);
    const scalechoice choice = choose(main);
    if (!choice.warning.empty() && choice.warning != s.warned)
        std::fprintf(stderr, "%s\n", choice.warning.c_str());
    // Kept even when empty, so a warning that went away and comes back is printed again.
    s.warned = choice.warning;
    applyscale(choice.scale);
}

void noteframe(BWindow* window)
{
    // Once framed is set, later window events stop at this first test.
    if (!kept().framed && window == mainwindow() && hasframe(window))
        choosescale(window);
}

void applyscale(int32 factor)
{
    // An unchanged factor leaves the windows' present sizes alone.
    if (factor == kept().chosen)
        return;
    kept().chosen = factor;
    for (BWindow* window : openwindows()) {
        sdlwindow& d = sdldata(window);
        if (!d.screen)
            continue;
        const auto& s = windowaccess::of(window);
        d.chosenscale = factor;
        // The limits first: a window grows only as far as they let it.
        applylimits(window);
        // Content of 300 by 200 at factor 3 asks for a window of 900 by 600.
        SDL_SetWindowSize(d.screen, s.width() * factor, s.height() * factor);
        if (window != mainwindow()) {
            const SDL_Point place = placeof(window, factor);
            SDL_SetWindowPosition(d.screen, place.x, place.y);
        }
    }
}

#include "app/zemwindow.h"

#include "game/gameview.h"
#include "gfx/icon.h"
#include "platform/application.h"
#include "platform/keycodes.h"

#include <algorithm>
#include <iterator>

// One pulse every tenth of a second: the game's only clock.
constexpr bigtime_t pulse_period = 100000;
// Twice the player's picture, with a margin: whole pixels at a common icon size.
constexpr int32 icon_size = 64;

// The keys that pause a game and resume it: P, Escape and the Pause key.
constexpr char pause_keys[] = { 'p', 'P', B_ESCAPE, B_PAUSE };

bool pausekey(const char* bytes, int32 numbytes)
{
    return numbytes == 1 && std::find(std::begin(pause_keys), std::end(pause_keys), bytes[0]) != std::end(pause_keys);
}

zemwindow::zemwindow(BRect frame)
    : BWindow(frame, "zem ver.0.021", B_TITLED_WINDOW, 0, 0)
{
    BRect rect(0, 0, 375, 475);
    rect.OffsetTo(0, 0);
    m_view = new gameview(rect);
    AddChild(m_view);
    SetIcon(icon::bitmap(icon_size));
    Show();
    SetZoomLimits(375, 475);
    SetPulseRate(pulse_period);
}

bool zemwindow::QuitRequested()
{
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

bool zemwindow::FilterKey(const char* bytes, int32 numbytes)
{
    if (m_paused) {
        if (pausekey(bytes, numbytes))
            resume();
        return true;
    }
    if (!m_view->playing() || !pausekey(bytes, numbytes))
        return false;
    pause();
    return true;
}

void zemwindow::WindowActivated(bool active)
{
    if (!active && !m_paused && m_view->playing())
        pause();
}

void zemwindow::pause()
{
    m_paused = true;
    SetPulseRate(0);
    m_view->drawpause(true);
}

void zemwindow::resume()
{
    m_paused = false;
    m_view->drawpause(false);
    SetPulseRate(pulse_period);
}

#include "app/zemwindow.h"

#include "game/gameview.h"
#include "gfx/icon.h"
#include "platform/application.h"

// One pulse every tenth of a second: the game's only clock.
constexpr bigtime_t pulse_period = 100000;
// Twice the player's picture, with a margin: whole pixels at a common icon size.
constexpr int32 icon_size = 64;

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

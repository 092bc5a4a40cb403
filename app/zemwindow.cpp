#include "app/zemwindow.h"

#include "game/gamestate.h"
#include "game/gameview.h"
#include "gfx/icon.h"
#include "platform/application.h"
#include "platform/keycodes.h"
#include "ranking/recordview.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

// One pulse every tenth of a second: the game's only clock.
constexpr bigtime_t pulse_period = 100000;
// Twice the player's picture, with a margin: whole pixels at a common icon size.
constexpr int32 icon_size = 64;

// The keys that pause a game and resume it: P, Escape and the Pause key.
constexpr char pause_keys[] = { 'p', 'P', B_ESCAPE, B_PAUSE };

// End, which leaves the game for the title as losing its last life would,
// its score going to the ranking; from a paused game it resumes the game to
// hand it the key, so that a recorded run holds End at the pulse it acted.
constexpr char title_key = B_END;

// F1, which asks for the About window as a click on its corner does.
constexpr char about_key[] = { B_FUNCTION_KEY, 1 };

bool pausekey(const char* bytes, int32 numbytes)
{
    return numbytes == 1 && std::find(std::begin(pause_keys), std::end(pause_keys), bytes[0]) != std::end(pause_keys);
}

zemwindow::zemwindow(BRect frame, runsession session)
    : BWindow(frame, "zem ver." ZEM_VERSION, B_TITLED_WINDOW, 0, 0)
{
    BRect rect(0, 0, 375, 475);
    rect.OffsetTo(0, 0);
    m_view = new gameview(rect);
    AddChild(m_view);
    SetIcon(icon::bitmap(icon_size));
    if (session.writeto)
        m_played.emplace(*session.writeto, *this, *m_view->rec);
    if (session.watch)
        m_watch.emplace(std::move(*session.watch), watchhands());
    if (session.statelog)
        m_statelog.reset(std::fopen(session.statelog->c_str(), "we"));
    Show();
    SetZoomLimits(375, 475);
    SetPulseRate(pulse_period);
}

// The run's file ends with the window, after its hooks ran their last message.
zemwindow::~zemwindow() = default;

bool zemwindow::QuitRequested()
{
    if (!m_handedover)
        be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

bool zemwindow::FilterKey(const char* bytes, int32 numbytes)
{
    if (std::equal(bytes, bytes + numbytes, std::begin(about_key), std::end(about_key))) {
        be_app->PostMessage(B_ABOUT_REQUESTED);
        return true;
    }
    if (watchover())
        return true;
    const bool leaving = numbytes == 1 && bytes[0] == title_key;
    if (m_paused) {
        // A pause key resumes the game; End resumes it to hand the game the
        // key that ends it; no other key reaches a paused game.
        if (pausekey(bytes, numbytes) || (leaving && !m_watch))
            resume();
        if (m_paused || !leaving)
            return true;
    } else if (m_view->playing() && pausekey(bytes, numbytes)) {
        pause();
        return true;
    }
    // A watched run takes no key of the player's.
    if (m_watch)
        return true;
    note({ .what = runevent::kind::key, .bytes = std::string(bytes, static_cast<std::size_t>(numbytes)) });
    return false;
}

bool zemwindow::FilterClick(BPoint where)
{
    if (m_watch)
        return true;
    note({ .what = runevent::kind::click, .where = where });
    return false;
}

void zemwindow::WindowActivated(bool active)
{
    if (!active && !m_paused && !watchover() && m_view->playing())
        pause();
}

void zemwindow::DispatchPulse()
{
    const long pulse = ++m_pulses;
    const bool wasplaying = m_view->playing();
    if (m_watch && !m_watch->before(pulse))
        return;
    BWindow::DispatchPulse();
    if (m_played)
        m_played->pulsed();
    // A game ended: the player may keep the run so far.
    if (m_played && wasplaying && !m_view->playing())
        m_played->offer(*this);
    logstate(pulse);
    if (watchover())
        SetPulseRate(0);
}

// The window is drawn again whenever the window system makes its content
// anew: at another scale, or on going to full screen and back. A paused
// game still says so.
void zemwindow::DispatchRedraw()
{
    redraw();
    if (m_paused)
        m_view->drawpause(true);
}

// A watched run draws again where the player changes the window's scale,
// and its random sequence goes on from where it stood before.
void zemwindow::redraw()
{
    if (m_watch) {
        const randomsequence recorded = m_view->randoms;
        BWindow::DispatchRedraw();
        m_view->randoms = recorded;
        return;
    }
    if (m_played)
        m_played->redrawn();
    BWindow::DispatchRedraw();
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

void zemwindow::note(runevent event)
{
    if (m_played)
        m_played->note(std::move(event));
}

runhands zemwindow::watchhands()
{
    return {
        .key = [this](const std::string& bytes) { DeliverKey(bytes.data(), static_cast<int32>(bytes.size())); },
        .click = [this](BPoint where) { DeliverClick(where); },
        .expose = [this] { BWindow::DispatchRedraw(); },
        // A pulse of many events lets the window answer between them, and
        // one that is closed meanwhile ends there.
        .more = [this] { return waitmore(); },
    };
}

bool zemwindow::askingname() const
{
    return !m_watch && m_view->rec->typing == 1;
}

bool zemwindow::watchover() const
{
    return m_watch && m_watch->over(m_pulses);
}

void zemwindow::logstate(long pulse)
{
    // Line by line, so that a test can follow the run as it goes.
    if (m_statelog) {
        std::fputs(gamestate(pulse, *m_view).c_str(), m_statelog.get());
        std::fflush(m_statelog.get());
    }
}

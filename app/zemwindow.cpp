#include "app/zemwindow.h"

#include "app/watchsteer.h"
#include "game/gamestate.h"
#include "game/gameview.h"
#include "gfx/icon.h"
#include "platform/application.h"
#include "platform/keycodes.h"
#include "ranking/recordview.h"
#include "runs/gamestart.h"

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

// The window's name, which its title bar shows alone unless a run is watched.
constexpr const char* window_name = "zem ver." ZEM_VERSION;
// The game view fills the window's content.
const BRect view_frame(0, 0, 375, 475);
// A jump plays so many pulses between its looks at whether the window is to close.
constexpr long jump_stride = 1000;

bool pausekey(const char* bytes, int32 numbytes)
{
    return numbytes == 1 && std::find(std::begin(pause_keys), std::end(pause_keys), bytes[0]) != std::end(pause_keys);
}

zemwindow::zemwindow(BRect frame, runsession session)
    : BWindow(frame, window_name, B_TITLED_WINDOW, 0, 0)
{
    m_view = new gameview(view_frame);
    AddChild(m_view);
    SetIcon(icon::bitmap(icon_size));
    if (session.writeto)
        m_played.emplace(*session.writeto, *this, *m_view);
    if (session.watch) {
        m_watch.emplace(std::move(*session.watch), watchhands());
        startwatch();
        ShowKeyButtons(watchbuttons());
        showwatch();
    }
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
    if (m_watch) {
        steerwatch(bytes, numbytes);
        return true;
    }
    const bool leaving = numbytes == 1 && bytes[0] == title_key;
    if (m_paused) {
        // A pause key resumes the game; End resumes it to hand the game the
        // key that ends it; no other key reaches a paused game.
        if (pausekey(bytes, numbytes) || leaving)
            resume();
        if (m_paused || !leaving)
            return true;
    } else if (m_view->playing() && pausekey(bytes, numbytes)) {
        pause();
        return true;
    }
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
    if (!playpulse())
        return;
    logstate(m_pulses);
    if (m_watch)
        showwatch();
}

bool zemwindow::playpulse()
{
    const long pulse = ++m_pulses;
    const bool wasplaying = m_view->playing();
    if (m_watch && !m_watch->before(pulse))
        return false;
    if (m_played)
        m_played->pulsing();
    BWindow::DispatchPulse();
    if (m_played)
        m_played->pulsed();
    // A game ended: the player may keep the run so far.
    if (m_played && wasplaying && !m_view->playing())
        m_played->offer(*this);
    return true;
}

// The window is drawn again whenever the window system makes its content
// anew: at another scale, or on going to full screen and back. A paused
// game still says so.
void zemwindow::DispatchRedraw()
{
    redraw();
    if (m_pauseshown)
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
    showpause();
    if (m_watch)
        showwatch();
}

void zemwindow::resume()
{
    m_paused = false;
    hidepause();
    SetPulseRate(pulse_period / m_speed);
    if (m_watch)
        showwatch();
}

// "PAUSED" stands over the playfield while a game is being played.
void zemwindow::showpause()
{
    if (m_paused && !m_pauseshown && m_view->playing()) {
        m_view->drawpause(true);
        m_pauseshown = true;
    }
}

void zemwindow::hidepause()
{
    if (std::exchange(m_pauseshown, false))
        m_view->drawpause(false);
}

void zemwindow::watchto(long pulse)
{
    if (!m_watch)
        return;
    const long target = std::clamp(pulse, 0L, m_watch->lastpulse());
    if (target == m_pulses)
        return;
    hidepause();
    if (target < m_pulses)
        restartwatch();
    while (m_pulses < target)
        if (!playpulse() || (m_pulses % jump_stride == 0 && !waitmore()))
            return;
    landed();
}

// A jump shows where it landed: the state log has its pulse, and a paused
// game its "PAUSED".
void zemwindow::landed()
{
    logstate(m_pulses);
    showpause();
    showwatch();
}

// The game as the window opened it, from the ranking the run starts from.
void zemwindow::restartwatch()
{
    holdwatchedranking(m_watch->run());
    delete m_view;
    m_view = new gameview(view_frame);
    startwatch();
    AddChild(m_view);
    m_pulses = 0;
    m_watch->rewind();
}

// A game's own run starts from the state the session stood in when the game started.
void zemwindow::startwatch()
{
    if (const std::optional<runheader>& header = m_watch->run().header)
        startfrom(*m_view, *header);
}

// On to the first pulse of the next game that starts, or to the run's last.
void zemwindow::nextgame()
{
    const long last = m_watch->lastpulse();
    if (m_pulses == last)
        return;
    hidepause();
    while (m_pulses < last && m_view->playing())
        if (!playpulse())
            return;
    while (m_pulses < last && !m_view->playing())
        if (!playpulse())
            return;
    landed();
}

// A steering key, a pause key, or a key of the player's, which the watch
// leaves to the game's own: each says where the watch stands in the title.
void zemwindow::steerwatch(const char* bytes, int32 numbytes)
{
    if (pausekey(bytes, numbytes) && !watchover()) {
        m_paused ? resume() : pause();
        return;
    }
    const std::optional<watchmove> move = watchmoveof(bytes, numbytes);
    if (!move)
        return;
    switch (*move) {
    case watchmove::faster:
    case watchmove::slower:
        m_speed = nextspeed(m_speed, *move == watchmove::faster);
        if (!m_paused && !watchover())
            SetPulseRate(pulse_period / m_speed);
        break;
    case watchmove::step:
        if (m_paused)
            watchto(m_pulses + 1);
        break;
    case watchmove::nextgame:
        nextgame();
        break;
    case watchmove::end:
        watchto(m_watch->lastpulse());
        break;
    case watchmove::start:
        watchto(0);
        break;
    }
    showwatch();
}

// The title says where the watch stands; a watch that is over stays as it
// ended, and one taken back from its end goes on at the speed it had.
void zemwindow::showwatch()
{
    const bool over = watchover();
    if (over)
        SetPulseRate(0);
    else if (!m_paused && PulseRate() == 0)
        SetPulseRate(pulse_period / m_speed);
    const watchspot spot { .pulse = m_pulses, .last = m_watch->lastpulse(), .speed = m_speed, .paused = m_paused,
        .over = over };
    const std::string words = watchwords(spot);
    SetTitle(std::string(window_name) + " - " + words);
    ShowPlace({ .at = m_pulses, .length = spot.last, .words = words });
}

void zemwindow::PlaceChosen(long pulse)
{
    watchto(pulse);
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

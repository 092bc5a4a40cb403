#include "app/zemwindow.h"

#include "app/rankedruns.h"

#include "game/gamestate.h"
#include "game/gameview.h"
#include "gfx/icon.h"
#include "platform/application.h"
#include "platform/keycodes.h"
#include "ranking/recordview.h"

#include <algorithm>
#include <iterator>
#include <utility>

// One pulse every tenth of a second: the game's only clock.
constexpr bigtime_t pulse_period = 100000;
// Twice the player's picture, with a margin: whole pixels at a common icon size.
constexpr int32 icon_size = 64;

// The keys that pause a game and resume it: P, Escape and the Pause key.
constexpr char pause_keys[] = { 'p', 'P', B_ESCAPE, B_PAUSE };

// F1, which asks for the About window as a click on its corner does.
constexpr char about_key[] = { B_FUNCTION_KEY, 1 };

bool pausekey(const char* bytes, int32 numbytes)
{
    return numbytes == 1 && std::find(std::begin(pause_keys), std::end(pause_keys), bytes[0]) != std::end(pause_keys);
}

zemwindow::zemwindow(BRect frame, runsession session)
    : BWindow(frame, "zem ver." ZEM_VERSION, B_TITLED_WINDOW, 0, 0)
    , m_session(std::move(session))
{
    BRect rect(0, 0, 375, 475);
    rect.OffsetTo(0, 0);
    m_view = new gameview(rect);
    AddChild(m_view);
    SetIcon(icon::bitmap(icon_size));
    if (m_session.statelog)
        m_statelog.reset(std::fopen(m_session.statelog->c_str(), "we"));
    Show();
    SetZoomLimits(375, 475);
    SetPulseRate(pulse_period);
}

// The recording ends with the window, after its hooks ran their last message.
zemwindow::~zemwindow() = default;

bool zemwindow::QuitRequested()
{
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

bool zemwindow::FilterKey(const char* bytes, int32 numbytes)
{
    if (std::equal(bytes, bytes + numbytes, std::begin(about_key), std::end(about_key))) {
        be_app->PostMessage(B_ABOUT_REQUESTED);
        return true;
    }
    // A watched run that is over stays as it ended.
    if (m_watchended)
        return true;
    if (m_paused) {
        if (pausekey(bytes, numbytes))
            resume();
        return true;
    }
    if (m_view->playing() && pausekey(bytes, numbytes)) {
        pause();
        return true;
    }
    // A watched run takes no key of the player's.
    if (m_session.watch)
        return true;
    note({ .what = runevent::kind::key, .bytes = std::string(bytes, static_cast<std::size_t>(numbytes)) });
    return false;
}

bool zemwindow::FilterClick(BPoint where)
{
    if (m_session.watch)
        return true;
    note({ .what = runevent::kind::click, .where = where });
    return false;
}

void zemwindow::WindowActivated(bool active)
{
    if (!active && !m_paused && !m_watchended && m_view->playing())
        pause();
}

void zemwindow::DispatchPulse()
{
    const long pulse = ++m_pulses;
    if (!playevents(pulse))
        return;
    BWindow::DispatchPulse();
    if (recorder* r = recording())
        r->pulsed();
    keepranked();
    logstate(pulse);
    if (m_session.watch && pulse >= m_session.watch->lastpulse()) {
        m_watchended = true;
        SetPulseRate(0);
    }
}

// The ranking view draws its new entry with a random tint, so a redraw while
// it is shown takes a number from the game's random sequence: the recording
// notes it. A watched run draws again where the player changes the window's
// scale, and its recorded sequence goes on from where it stood before.
void zemwindow::DispatchRedraw()
{
    if (m_session.watch) {
        const randomsequence recorded = m_view->randoms;
        BWindow::DispatchRedraw();
        m_view->randoms = recorded;
        return;
    }
    if (!m_view->rec->IsHidden())
        note({ .what = runevent::kind::expose });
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
    if (recorder* r = recording())
        r->note(std::move(event));
}

// The recording starts with what the window handles first, once the window
// is on the screen at its scale: the ranking is still the one read at start.
recorder* zemwindow::recording()
{
    if (!m_recorder && m_session.record) {
        runheader header;
        header.scale = std::max(1, static_cast<int32>(content().width() / (static_cast<int32>(Frame().Width()) + 1)));
        std::copy(std::begin(m_view->rec->records), std::end(m_view->rec->records), std::begin(header.start));
        m_recorder = std::make_unique<recorder>(*m_session.record, header);
        m_session.record.reset();
    }
    return m_recorder.get();
}

// A name typed for a new entry was saved, before this pulse: the run so far
// is kept with the entry, and the runs of entries it pushed out go.
void zemwindow::keepranked()
{
    const recordview& rec = *m_view->rec;
    const bool typed = m_typing && rec.typing == 0;
    m_typing = rec.typing == 1;
    if (!typed || rec.you < 0 || !m_recorder)
        return;
    if (const std::filesystem::path kept = rankedrun(rec.records[rec.you]); !kept.empty())
        m_recorder->copyto(kept);
    dropunranked();
}

bool zemwindow::playevents(long pulse)
{
    if (!m_session.watch)
        return true;
    const std::vector<runevent>& events = m_session.watch->events;
    for (; m_next < events.size() && events[m_next].pulse == pulse; ++m_next) {
        // A pulse of many events lets the window answer between them, and
        // one that is closed meanwhile ends there.
        if (!waitmore())
            return false;
        const runevent& e = events[m_next];
        switch (e.what) {
        case runevent::kind::key:
            DeliverKey(e.bytes.data(), static_cast<int32>(e.bytes.size()));
            break;
        case runevent::kind::click:
            DeliverClick(e.where);
            break;
        case runevent::kind::expose:
            BWindow::DispatchRedraw();
            break;
        }
    }
    return true;
}

void zemwindow::logstate(long pulse)
{
    // Line by line, so that a test can follow the run as it goes.
    if (m_statelog) {
        std::fputs(gamestate(pulse, *m_view).c_str(), m_statelog.get());
        std::fflush(m_statelog.get());
    }
}

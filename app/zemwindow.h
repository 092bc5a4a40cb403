#pragma once

#include "app/recorder.h"
#include "app/session.h"
#include "platform/window.h"

#include <cstdio>
#include <memory>

class gameview;

// The main window: it holds the game view and drives it with a pulse of ten
// ticks a second. While a game is being played it takes the pause keys, and
// it pauses the game when it loses the keyboard focus; while paused no pulse
// and no key reaches the game until a pause key resumes it. It records what
// the game handles, or plays a recorded run instead of the player's input.
class zemwindow final : public BWindow {
public:
    zemwindow(BRect frame, runsession session);
    ~zemwindow() override;
    bool QuitRequested() override;
    bool FilterKey(const char* bytes, int32 numbytes) override;
    bool FilterClick(BPoint where) override;
    void WindowActivated(bool active) override;
    void DispatchPulse() override;
    void DispatchRedraw() override;

private:
    void pause();
    void resume();
    // What the game handled, for the recording.
    void note(runevent event);
    recorder* recording();
    void keepranked();
    // The watched run's events before this pulse; false when the window was
    // closed before they were all played, and the pulse ends there.
    bool playevents(long pulse);
    void logstate(long pulse);

    gameview* m_view { nullptr };
    bool m_paused { false };
    runsession m_session;
    long m_pulses { 0 };  // pulses the game has had
    std::unique_ptr<recorder> m_recorder;
    bool m_typing { false };  // a name was being typed at the last pulse
    std::size_t m_next { 0 };  // the watched run's next event
    bool m_watchended { false };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_statelog { nullptr, std::fclose };
};

#pragma once

#include "app/playedrun.h"
#include "app/runplayer.h"
#include "app/session.h"
#include "platform/window.h"

#include <cstdio>
#include <memory>
#include <optional>

class gameview;

// The main window: it holds the game view and drives it with a pulse of ten
// ticks a second. While a game is being played it takes the pause keys, and
// it pauses the game when it loses the keyboard focus; while paused no pulse
// and no key reaches the game until a pause key resumes it, or End, which
// the game then takes, as it does during play, to end itself for the
// ranking and the title. What the game
// handles goes to the run's file, or a watched run plays instead of the
// player's input.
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
    // The window closes for another main window: the application goes on.
    void handover() { m_handedover = true; }
    // The ranking asks the player for a name: a watched run's entry is the run's.
    bool askingname() const;

private:
    void pause();
    void resume();
    // Every view drawn again, as the window system asks.
    void redraw();
    // What the game handled, for the run's file.
    void note(runevent event);
    // The watched run's hands: its events go past the window's filters.
    runhands watchhands();
    // A watched run that is over stays as it ended.
    bool watchover() const;
    void logstate(long pulse);

    gameview* m_view { nullptr };
    bool m_paused { false };
    long m_pulses { 0 };  // pulses the game has had
    std::optional<playedrun> m_played;
    std::optional<runplayer> m_watch;
    bool m_handedover { false };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_statelog { nullptr, std::fclose };
};

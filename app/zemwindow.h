#pragma once

#include "app/session.h"
#include "platform/window.h"
#include "runs/playedrun.h"
#include "runs/runplayer.h"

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
// player's input, steered by the watch keys, its title saying where the
// watch stands.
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
    // A watched run goes to the pulse chosen on the page's slider.
    void PlaceChosen(long pulse) override;
    // A watched run types its names through its own keys: no keyboard opens for them.
    bool TakesText() const override { return !m_watch; }
    // The window closes for another main window: the application goes on.
    void handover() { m_handedover = true; }
    // A watched run shows the pulse given, 0 for its start, as watching it
    // from its start shows it there: a pulse before the one shown plays the
    // run again from its start, and every pulse on the way is played without
    // being shown.
    void watchto(long pulse);
    // The ranking asks the player for a name: a watched run's entry is the run's.
    bool askingname() const;

private:
    // One pulse of the game; false when a watched run's window is to close.
    bool playpulse();
    void pause();
    void resume();
    void showpause();
    void hidepause();
    void restartwatch();
    void startwatch();
    void landed();
    void nextgame();
    void steerwatch(const char* bytes, int32 numbytes);
    void showwatch();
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
    bool m_pauseshown { false };  // "PAUSED" stands over the playfield
    int m_speed { 1 };            // a watched run's pulses for each of the game's own
    long m_pulses { 0 };  // pulses the game has had
    std::optional<playedrun> m_played;
    std::optional<runplayer> m_watch;
    bool m_handedover { false };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_statelog { nullptr, std::fclose };
};

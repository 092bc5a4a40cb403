#pragma once

#include "ranking/record.h"
#include "runs/gamestart.h"
#include "runs/runwriter.h"

#include <filesystem>
#include <memory>
#include <optional>

class BWindow;
class gameview;

// The run the player plays in the main window, written as it goes. The
// run's file starts with what the window handles first, once the window is on
// the screen at its scale, from the ranking the panel holds then. Each game
// is also a run of its own, from the pulse it started: a name saved for a
// new entry keeps that game's run so far with the entry, and the game's run
// is what the player is offered once the game ends, with the name the
// player then types for it in the ranking.
class playedrun final {
public:
    playedrun(const runplace& place, BWindow& window, gameview& view);
    ~playedrun();
    playedrun(const playedrun&) = delete;
    playedrun& operator=(const playedrun&) = delete;

    // What the game handled, before the pulse that comes next.
    void note(runevent event);
    // The window had every view drawn again.
    void redrawn();
    // A pulse is about to run, and one ran.
    void pulsing();
    void pulsed();
    // Offers the game's run so far, ended after the last pulse, to the
    // player through the window, where the run is kept in memory alone; a
    // run in a file the player has already.
    void offer(BWindow& window);

private:
    runwriter& writer();
    runheader headernow() const;
    // The last game's own run so far (the whole run's before any game), or
    // nothing, and why in problem, when it cannot be read back.
    std::optional<std::string> gametext(storage::result& problem);
    void keep(const std::filesystem::path& kept);
    void offername(const record& entry);

    runplace m_place;
    BWindow& m_window;
    gameview& m_view;
    std::unique_ptr<runwriter> m_writer;
    // The file of the run of an entry saved before the coming pulse.
    std::optional<std::filesystem::path> m_saved;
    long m_pulses { 0 };            // pulses run so far
    runheader m_before;             // the state before the coming pulse, while no game is played
    bool m_playing { false };       // a game was being played after the last pulse
    std::optional<gamestart> m_game;  // where the last game to start started
    bool m_offered { false };         // the last game's run was offered to the player
};

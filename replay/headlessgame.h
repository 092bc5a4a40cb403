#pragma once

// The whole game, the main window of a zem on the headless platform drawing
// the desktop's text, played from a run as the player played it: the run's
// events go to the window through its filters before their pulses, and each
// pulse is handled fully, with its drawing, before the next. A recording
// starts from the ranking its header names, held in memory, and a game's
// own run from the state its game started from; a script without a header
// plays on the ranking file of the settings folder.
#include "app/zem.h"
#include "runs/runplayer.h"
#include "runs/runscript.h"

#include <functional>
#include <memory>

class BWindow;
class gameview;

class headlessgame final {
public:
    // The game ready at its first pulse, or nothing when its main window
    // did not open.
    static std::unique_ptr<headlessgame> open(runscript script);

    headlessgame(const headlessgame&) = delete;
    headlessgame& operator=(const headlessgame&) = delete;

    BWindow& window() { return *m_window; }
    const gameview& view() const { return *m_view; }
    gameview& view() { return *m_view; }
    long lastpulse() const { return m_player.lastpulse(); }

    // Plays every pulse from the first to the run's last, telling after
    // each; a false from after stops the play there.
    void play(const std::function<bool(long pulse)>& after);

private:
    headlessgame(std::unique_ptr<zem> application, runscript script, BWindow* window, gameview* view);

    std::unique_ptr<zem> m_application;
    BWindow* m_window;
    gameview* m_view;
    runplayer m_player;
};

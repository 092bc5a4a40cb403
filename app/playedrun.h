#pragma once

#include "app/runwriter.h"
#include "ranking/record.h"

#include <filesystem>
#include <memory>
#include <optional>

class BWindow;
class recordview;

// The run the player plays in the main window, written as it goes. The
// run's file starts with what the window handles first, once the window is on
// the screen at its scale, from the ranking the panel holds then; a name
// saved for a new entry keeps the run so far with the entry.
class playedrun final {
public:
    playedrun(const runplace& place, const BWindow& window, recordview& rec);
    ~playedrun();
    playedrun(const playedrun&) = delete;
    playedrun& operator=(const playedrun&) = delete;

    // What the game handled, before the pulse that comes next.
    void note(runevent event);
    // The window had every view drawn again.
    void redrawn();
    // A pulse ran.
    void pulsed();
    // Offers the run so far, ended after the last pulse, to the player
    // through the window, where it is kept in memory alone; a run in a file
    // the player has already.
    void offer(BWindow& window);

private:
    runwriter& writer();
    void keep(const std::filesystem::path& kept);

    runplace m_place;
    const BWindow& m_window;
    recordview& m_rec;
    std::unique_ptr<runwriter> m_writer;
    // The file of the run of an entry saved before the coming pulse.
    std::optional<std::filesystem::path> m_saved;
};

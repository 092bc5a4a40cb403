#pragma once

#include "app/recorder.h"
#include "ranking/record.h"

#include <memory>
#include <optional>

class BWindow;
class recordview;

// The run the player plays in the main window, recorded as it goes. The
// recording starts with what the window handles first, once the window is on
// the screen at its scale, from the ranking the panel holds then; a name
// saved for a new entry keeps the run so far with the entry.
class playedrun final {
public:
    playedrun(const recordplace& place, const BWindow& window, recordview& rec);
    ~playedrun();
    playedrun(const playedrun&) = delete;
    playedrun& operator=(const playedrun&) = delete;

    // What the game handled, before the pulse that comes next.
    void note(runevent event);
    // The window had every view drawn again.
    void redrawn();
    // A pulse ran.
    void pulsed();

private:
    recorder& recording();
    void keep(const record& entry);

    recordplace m_place;
    const BWindow& m_window;
    recordview& m_rec;
    std::unique_ptr<recorder> m_recorder;
    std::optional<record> m_saved;  // an entry saved before the coming pulse
};

#pragma once

#include "platform/window.h"

class gameview;

// The main window: it holds the game view and drives it with a pulse of ten
// ticks a second. While a game is being played it takes the pause keys, and
// it pauses the game when it loses the keyboard focus; while paused no pulse
// and no key reaches the game until a pause key resumes it.
class zemwindow final : public BWindow {
public:
    explicit zemwindow(BRect frame);
    bool QuitRequested() override;
    bool FilterKey(const char* bytes, int32 numbytes) override;
    void WindowActivated(bool active) override;

private:
    void pause();
    void resume();

    gameview* m_view { nullptr };
    bool m_paused { false };
};

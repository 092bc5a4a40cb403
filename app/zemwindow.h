#pragma once

#include "platform/window.h"

class gameview;

// The main window: it holds the game view and drives it with a pulse of ten
// ticks a second.
class zemwindow final : public BWindow {
public:
    explicit zemwindow(BRect frame);
    bool QuitRequested() override;

private:
    gameview* m_view { nullptr };
};

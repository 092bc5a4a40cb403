#pragma once

#include "platform/view.h"
#include "platform/window.h"

// The small window with the program's name, version, date and credits. It
// closes with its close box, Escape, Enter or Space.
class aboutwindow final : public BWindow {
public:
    explicit aboutwindow(BRect frame);
    bool QuitRequested() override;
    bool FilterKey(const char* bytes, int32 numbytes) override;

private:
    class aboutview* m_view { nullptr };
};

class aboutview final : public BView {
public:
    explicit aboutview(BRect frame);
    void AttachedToWindow() override;
    void Draw(BRect update) override;
};

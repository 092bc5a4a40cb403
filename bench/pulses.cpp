// Counts the pulses a window of zem's size receives in 60 seconds on the
// real back end, drawing a playfield-sized bitmap on each as the game does.
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/view.h"
#include "platform/window.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

constexpr bigtime_t pulse_period = 100000;
constexpr auto span = std::chrono::seconds(60);

std::atomic<int> counted { 0 };

class pulseview final : public BView {
public:
    pulseview()
        : BView(BRect(0, 0, 375, 475), "pulses", 0, B_WILL_DRAW | B_PULSE_NEEDED)
    {
    }

    void Pulse() override
    {
        if (m_finished)
            return;
        // Half a period of grace, so the pulse due at the very end still counts.
        if (std::chrono::steady_clock::now() - m_start > span + std::chrono::microseconds(pulse_period / 2)) {
            m_finished = true;
            be_app->PostMessage(B_QUIT_REQUESTED);
            return;
        }
        ++counted;
        m_frame.row(0)[counted % m_frame.width()] ^= 0xffffff;
        DrawBitmap(&m_frame, BPoint { 20, 50 });
    }

    std::chrono::steady_clock::time_point m_start { std::chrono::steady_clock::now() };

private:
    BBitmap m_frame { BRect(0, 0, 352, 400), B_RGB32 };
    bool m_finished { false };
};

class pulsewindow final : public BWindow {
public:
    pulsewindow()
        : BWindow(BRect(850, 25, 1225, 500), "zem-bench-pulses", B_TITLED_WINDOW, B_NOT_RESIZABLE)
    {
        auto* view = new pulseview;
        AddChild(view);
        Show();
        view->m_start = std::chrono::steady_clock::now();
        SetPulseRate(pulse_period);
    }
};

}

int main()
{
    auto* application = new BApplication("application/x-vnd.zem-bench-pulses");
    new pulsewindow;
    application->Run();
    delete application;
    std::printf("%d\n", counted.load());
    return 0;
}

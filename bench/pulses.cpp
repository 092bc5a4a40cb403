// Counts the pulses a window of zem's size receives in 60 seconds (or the
// seconds its argument gives) on the real back end, drawing a playfield-sized
// bitmap on each as the game does, and how far each interval between two
// pulses strays from the period. Prints the count and the 99th percentile of
// that distance in microseconds.
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/view.h"
#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr bigtime_t pulse_period = 100000;
std::chrono::seconds span { 60 };

using steady = std::chrono::steady_clock;

// When each pulse came; written by the window's thread, read once the
// application has quit and the window's thread has ended.
std::vector<steady::time_point> arrivals;

// The 99th percentile of |interval - period| over the pulses seen, in microseconds.
long strays()
{
    std::vector<long> off;
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        const auto interval = std::chrono::duration_cast<std::chrono::microseconds>(arrivals[i] - arrivals[i - 1]);
        off.push_back(std::labs(static_cast<long>(interval.count()) - pulse_period));
    }
    if (off.empty())
        return 0;
    std::sort(off.begin(), off.end());
    return off[(off.size() - 1) * 99 / 100];
}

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
        const steady::time_point now = steady::now();
        // Half a period of grace, so the pulse due at the very end still counts.
        if (now - m_start > span + std::chrono::microseconds(pulse_period / 2)) {
            m_finished = true;
            be_app->PostMessage(B_QUIT_REQUESTED);
            return;
        }
        arrivals.push_back(now);
        m_frame.row(0)[arrivals.size() % static_cast<std::size_t>(m_frame.width())] ^= 0xffffff;
        DrawBitmap(&m_frame, BPoint { 20, 50 });
    }

    steady::time_point m_start { steady::now() };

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
        view->m_start = steady::now();
        SetPulseRate(pulse_period);
    }
};

}

int main(int argc, char** argv)
{
    if (argc > 1)
        span = std::chrono::seconds(std::atol(argv[1]));
    arrivals.reserve(static_cast<std::size_t>(span.count()) * 10 + 10);
    choosebackend(nativebackend());
    auto* application = new BApplication("application/x-vnd.zem-bench-pulses");
    new pulsewindow;
    application->Run();
    delete application;
    std::printf("%zu %ld\n", arrivals.size(), strays());
    return 0;
}

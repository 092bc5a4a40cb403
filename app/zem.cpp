#include "app/zem.h"

#include "app/about.h"
#include "app/aboutwindow.h"
#include "app/instance.h"
#include "app/zemwindow.h"

#include <utility>

std::atomic<bool> about { false };

namespace {

// How far each zem running at once opens its window from the one before,
// down and to the right, so that no window hides another.
constexpr float instance_offset = 40;

BRect offsetframe(BRect frame, int slot)
{
    const float by = instance_offset * static_cast<float>(slot);
    return BRect(frame.left + by, frame.top + by, frame.right + by, frame.bottom + by);
}

}

zem::zem(runsession session)
    : BApplication("application/x-vnd.Nolv-zem")
{
    new zemwindow(offsetframe(BRect(50, 25, 425, 500), instanceslot()), std::move(session));
}

void zem::AboutRequested()
{
    if (about.exchange(true))
        return;
    new aboutwindow(BRect(225, 25, 425, 175));
}

#include "app/zem.h"

#include "app/about.h"
#include "app/aboutwindow.h"
#include "app/zemwindow.h"

#include <utility>

std::atomic<bool> about { false };

zem::zem(runsession session)
    : BApplication("application/x-vnd.Nolv-zem")
{
    new zemwindow(BRect(50, 25, 425, 500), std::move(session));
}

void zem::AboutRequested()
{
    if (about.exchange(true))
        return;
    new aboutwindow(BRect(225, 25, 425, 175));
}

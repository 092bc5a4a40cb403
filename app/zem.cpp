#include "app/zem.h"

#include "app/about.h"
#include "app/aboutwindow.h"
#include "app/instance.h"
#include "app/zemwindow.h"
#include "platform/backend.h"
#include "runs/runfile.h"
#include "runs/runsfolder.h"

#include <utility>

std::atomic<bool> about { false };

namespace {

// How far each zem running at once opens its window from the one before,
// down and to the right, so that no window hides another.
constexpr float instance_offset = 40;

// The name a run watched from a link is offered by for download.
constexpr const char* linked_run_file = "shared.zemrec";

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
    AcceptFiles(runtext_limit);
}

void zem::AboutRequested()
{
    if (about.exchange(true))
        return;
    new aboutwindow(BRect(225, 25, 425, 175));
}

// A run file handed over is watched as zem --watch watches it, in a new
// main window in the place of every window, which offers it in turn; one
// that cannot be read is said so, and the game goes on as it was; one that
// was cut short is watched up to its cut, which is said. While the player
// types a name for the ranking the file is refused, so that the entry is
// never thrown away: it can be handed over again once the name is done.
std::string zem::FileReceived(const std::string& name, std::size_t size, std::string_view bytes)
{
    zemwindow* main = openwindow<zemwindow>();
    if (main && main->askingname())
        return name + ": finish the name first";
    std::string why;
    std::optional<runscript> run = readrunbytes(name, size, bytes, why);
    if (!run || !main)
        return why;
    const BRect frame = main->Frame();
    main->handover();
    for (BWindow* window : openwindows())
        closewindow(window);
    const std::string said = (run->cut ? *run->cut + "; " : name + ": ") + "watching the recorded run";
    holdwatchedranking(*run);
    runsession watching;
    watching.watch = std::move(run);
    // The run watched can be kept and shared in turn, a link's run as a file.
    (new zemwindow(frame, std::move(watching)))->OfferFile(name.ends_with(runsfolder::run_extension) ? name : linked_run_file, bytes);
    return said;
}

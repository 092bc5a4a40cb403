#include "app/instance.h"

#include "platform/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// More windows than this at once take the last slot's place again.
constexpr int slot_count = 8;

// The user's runtime folder, which holds what lasts only while the user is
// logged in; the state folder when the session names none.
fs::path slotfolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && fs::path(runtime).is_absolute())
        return fs::path(runtime) / "zem";
    const fs::path state = storage::statefolder();
    return state.empty() ? state : state / "zem";
}

// Holds the slot's lock for the rest of the run; false when another holds it.
bool takeslot(const fs::path& file)
{
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;  // the descriptor stays open: the lock lasts as long as the process
    close(fd);
    return false;
}

}

int instanceslot()
{
    const fs::path folder = slotfolder();
    if (folder.empty() || !storage::makefolders(folder / "slot").ok())
        return 0;
    for (int slot = 0; slot < slot_count; ++slot)
        if (takeslot(folder / ("window-" + std::to_string(slot) + ".lock")))
            return slot;
    return slot_count - 1;
}

#include "app/instance.h"

#include "platform/storage.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// More windows than this at once take the last slot's place again.
constexpr int slot_count = 8;
// A slot file is the user's alone.
constexpr fs::perms slot_mode = fs::perms::owner_read | fs::perms::owner_write;

// The user's runtime folder, which holds what lasts only while the user is
// logged in; the state folder when the session names none.
fs::path slotfolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && fs::path(runtime).is_absolute())
        return fs::path(runtime) / "zem";
    const fs::path state = storage::statefolder();
    return state.empty() ? state : state / "zem";
}

}

int instanceslot()
{
    const fs::path folder = slotfolder();
    if (folder.empty() || !storage::makefolders(folder / "slot").ok())
        return 0;
    for (int slot = 0; slot < slot_count; ++slot)
        if (storage::lockforlife(folder / ("window-" + std::to_string(slot) + ".lock"), slot_mode))
            return slot;
    return slot_count - 1;
}

/*
 * Lays out small copies of the kernel's input class folder on disk and checks whether
 * joystickpresent finds a joystick in them, then checks that a devicewatch notices new entries.
 * The detection cases come from a table, and each is built in a folder of its own, so nothing left
 * by one case can count in the next. The watch test depends on its order of calls, because asking
 * for a change also uses it up.
 */
#include "platform/sdl/padwatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
struct tempfolder {
    fs::path path;
    tempfolder()
    {
        // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
        // writable string and not a temporary's c_str().
        std::string name = (fs::temp_directory_path() / "zem-padwatch-XXXXXX").string();
        path = mkdtemp(name.data());
    }
    ~tempfolder() { fs::remove_all(path); }
};

// One entry of the kernel's input class folder, with the key capabilities
// its device reports when it has any.
struct inputentry {
    std::string name;
    // When empty, no capabilities folder is made at all, which differs from a key file with
    // nothing in it.
    std::string keys;
};

struct devicecase {
    const char* what;
    std::vector<inputentry> entries;
    bool joystick;
};

// Key capability words as a 64-bit kernel writes them, highest first.
const std::string keyboard_keys = "120013 0 0 0 0 0 0 0 e080ffdf01cfffff fffffffffffffffe";
const std::string mouse_keys = "1f0000 0 0 0 0";
const std::string gamepad_keys = "7fdb000000000000 0 0 0 0";
const std::string joystick_keys = "ffff00000000 0 0 0 0";

const devicecase device_cases[] = {
    { "no input devices", {}, false },
    { "a keyboard and a mouse", { { "input0", keyboard_keys }, { "event0", "" }, { "input1", mouse_keys }, { "mouse0", "" } }, false },
    { "a gamepad among them", { { "input0", keyboard_keys }, { "input5", gamepad_keys }, { "event5", "" } }, true },
    { "a joystick", { { "input7", joystick_keys } }, true },
    { "a joystick handler alone", { { "js0", "" } }, true },
    { "a device without capabilities", { { "input2", "" } }, false },
};

TEST(padwatch, a_joystick_is_told_from_the_devices_the_kernel_lists)
{
    for (const devicecase& c : device_cases) {
        tempfolder folder;
        for (const inputentry& entry : c.entries) {
            fs::create_directories(folder.path / entry.name);
            if (!entry.keys.empty()) {
                fs::create_directories(folder.path / entry.name / "capabilities");
                std::ofstream(folder.path / entry.name / "capabilities" / "key") << entry.keys << '\n';
            }
        }
        EXPECT_EQ(joystickpresent(folder.path.string()), c.joystick) << c.what;
    }
}

TEST(padwatch, a_missing_class_folder_holds_no_joystick)
{
    EXPECT_FALSE(joystickpresent("/nonexistent/zem/input"));
}

TEST(padwatch, nodes_made_are_seen_once_also_in_a_folder_made_after_the_watch)
{
    tempfolder folder;
    const fs::path nodes = folder.path / "input";
    // The watch starts while its folder does not exist yet; making the folder must itself count as
    // a change.
    devicewatch watch(nodes.string());
    EXPECT_FALSE(watch.changed());
    fs::create_directory(nodes);
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
    // The temporary stream closes at the end of the statement, so the empty file exists before the
    // next question.
    std::ofstream(nodes / "event3") << "";
    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());
}

}

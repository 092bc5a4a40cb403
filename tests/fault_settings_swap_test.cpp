// Another program puts its own settings file in place the moment zem has
// renamed its new one over the old: zem takes that file for another's, so
// the next change reads it and keeps the lines it says.
#include "platform/settings.h"
#include "support/settingsfolder.h"
#include "tests/fault/filebytes.h"
#include "tests/fault/syscalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(settingsswap, a_file_put_in_place_right_after_zems_own_is_read_before_the_next_change)
{
    settingsfolder folder;
    fs::create_directories(settingsfile().parent_path());
    std::ofstream(settingsfile(), std::ios::binary) << "scale 1\nfullscreen no\nrecord yes\n";
    readsettings();
    // Made before zem's file stands, so that it is another file, not one
    // that takes the inode zem's file leaves free.
    const fs::path theirs = settingsfile().string() + ".theirs";
    std::ofstream(theirs, std::ios::binary) << "scale 3\nfullscreen no\nrecord no\n";
    syscalls::watch(settingsfile().parent_path());
    syscalls::after("rename zem.conf", [&] { fs::rename(theirs, settingsfile()); });
    changesettings([](playersettings& settings) { settings.scale = 2; });
    const std::vector<std::string> calls = syscalls::stop();
    ASSERT_NE(std::find(calls.begin(), calls.end(), "rename zem.conf"), calls.end()) << "the save renamed its file";
    ASSERT_EQ(filebytes(settingsfile()), "scale 3\nfullscreen no\nrecord no\n") << "the other program's file stands";

    changesettings([](playersettings& settings) { settings.fullscreen = true; });
    EXPECT_EQ(filebytes(settingsfile()), "scale 3\nfullscreen yes\nrecord no\n");
    EXPECT_EQ(keptsettings(), (playersettings { 3, true, false }));
}

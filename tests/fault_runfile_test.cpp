// The calls that make a run's file, failed in turn: a file whose lock
// cannot be taken is no run file, as another start could remove it while
// it is written.
#include "runs/runwriter.h"
#include "tests/fault/syscalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of its own for a test, removed with it.
struct scratchfolder {
    fs::path path = fs::temp_directory_path() / ("zem-runfile-" + std::to_string(getpid()));
    scratchfolder() { fs::create_directories(path); }
    ~scratchfolder() { fs::remove_all(path); }
};

// A run file whose lock cannot be taken is not written, as another start
// could remove it meanwhile: one line says so and no file is left.
TEST(runfile, a_run_file_whose_lock_fails_is_not_recorded)
{
    const scratchfolder scratch;
    const fs::path runs = scratch.path / "runs";
    fs::create_directories(runs);
    runheader header;
    defaultranking(header.start);
    testing::internal::CaptureStderr();
    syscalls::watch(runs);
    syscalls::failat(1, ENOLCK);
    {
        runwriter r({ runplace::kind::runsfolder, runs }, header);
        r.note({ .bytes = "x" });
        r.pulsed();
    }
    const std::vector<std::string> calls = syscalls::stop();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1].rfind("flock ", 0), 0u) << calls[1];
    EXPECT_EQ(said.rfind("zem: the run is not recorded: cannot lock " + runs.string() + "/", 0), 0u) << said;
    EXPECT_NE(said.find(": No locks available\n"), std::string::npos) << said;
    EXPECT_EQ(fs::directory_iterator(runs), fs::directory_iterator()) << "no run file is left";
}

}

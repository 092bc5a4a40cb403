#include "app/recorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

runheader someheader()
{
    runheader header;
    defaultranking(header.start);
    return header;
}

fs::path scratchfile(const std::string& name)
{
    return fs::temp_directory_path() / ("zem-recorder-" + std::to_string(getpid()) + "-" + name);
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The recorder writes each event at the pulse it came before; what came
// after the last pulse changed no pulse and is left out.
TEST(recorder, events_go_with_their_pulse_and_the_end_with_the_last_pulse)
{
    const fs::path file = scratchfile("run.zemrec");
    const runheader header = someheader();
    {
        recorder r(file, false, header);
        r.note({ .bytes = " " });
        r.pulsed();
        r.pulsed();
        r.note({ .bytes = "\x1c" });
        r.note({ .what = runevent::kind::expose });
        r.pulsed();
        r.note({ .bytes = "x" });
    }
    EXPECT_EQ(contents(file), headerlines(header) + "1 key 32\n3 key left\n3 expose\n3 end\n");
    fs::remove(file);
}


// A recording that cannot be started, or that cannot be written on, says so
// in one line and the run goes on unrecorded.
TEST(recorder, a_file_that_cannot_be_written_gives_one_line)
{
    const fs::path blocker = scratchfile("blocker");
    std::ofstream(blocker) << "a file where a folder should be";
    const struct {
        fs::path file;
        bool replace;
        const char* said;
    } cases[] = {
        { blocker / "zem" / "last.zemrec", true, "zem: the run is not recorded: cannot " },
        { "/dev/full", false, "zem: the run is no longer recorded: cannot write /dev/full: " },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        {
            recorder r(c.file, c.replace, someheader());
            for (int pulse = 0; pulse < 30; ++pulse) {
                r.note({ .bytes = "x" });
                r.pulsed();
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    fs::remove(blocker);
}

}

#include "app/recorder.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

namespace {

// What the test program holds from the heap, to see what a recorder keeps.
std::atomic<long long> heldbytes { 0 };

}

void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    heldbytes += static_cast<long long>(malloc_usable_size(block));
    return block;
}

void operator delete(void* block) noexcept
{
    if (!block)
        return;
    heldbytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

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

// A run that cannot be recorded keeps none of its lines in memory, however
// long it goes on.
TEST(recorder, an_unrecorded_run_keeps_nothing)
{
    const fs::path blocker = scratchfile("keeper");
    std::ofstream(blocker) << "a file where a folder should be";
    testing::internal::CaptureStderr();
    {
        recorder r(blocker / "last.zemrec", true, someheader());
        const long long before = heldbytes;
        for (int pulse = 0; pulse < 10000; ++pulse) {
            r.note({ .bytes = "x" });
            r.pulsed();
        }
        EXPECT_LT(heldbytes - before, 1024);
    }
    testing::internal::GetCapturedStderr();
    fs::remove(blocker);
}

}

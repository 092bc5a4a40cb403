#include "app/runwriter.h"
#include "app/runsfolder.h"
#include "platform/ending.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the test program holds from the heap, to see what a runwriter keeps.
std::atomic<long long> heldbytes { 0 };
// From here on every allocation fails, as where memory has run out.
std::atomic<bool> memorygone { false };

}

void* operator new(std::size_t size)
{
    void* block = memorygone ? nullptr : std::malloc(size ? size : 1);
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
    return fs::temp_directory_path() / ("zem-runwriter-" + std::to_string(getpid()) + "-" + name);
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A folder of its own for a test, removed with it.
struct scratchfolder {
    fs::path path = scratchfile("folder");
    scratchfolder() { fs::create_directories(path); }
    ~scratchfolder() { fs::remove_all(path); }
};

// The runwriter writes each event at the pulse it came before; what came
// after the last pulse changed no pulse and is left out.
TEST(runwriter, events_go_with_their_pulse_and_the_end_with_the_last_pulse)
{
    const fs::path file = scratchfile("run.zemrec");
    const runheader header = someheader();
    {
        runwriter r({ runplace::kind::newfile, file }, header);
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

// An end of the program at once, here with no memory left, still gives the
// file the lines of the pulses that ran and the end line at the last of them,
// and makes it the last run.
TEST(runwriter, an_end_at_once_ends_the_file_without_allocating)
{
    const scratchfolder scratch;
    const fs::path runs = scratch.path / "runs";
    const runheader header = someheader();
    EXPECT_EXIT(
        {
            runwriter r({ runplace::kind::runsfolder, runs }, header);
            r.note({ .bytes = " " });
            r.pulsed();
            r.pulsed();
            r.note({ .bytes = "x" });
            memorygone = true;
            endprogram(2, "zem: out of memory");
        },
        testing::ExitedWithCode(2), "^zem: out of memory\n$");
    const fs::directory_iterator run(runs);
    ASSERT_NE(run, fs::directory_iterator());
    EXPECT_EQ(contents(run->path()), headerlines(header) + "1 key 32\n2 end\n");
    EXPECT_EQ(fs::read_symlink(runsfolder::lastrun(runs)), "runs" / run->path().filename());
}

// A run kept in memory reads back ended after its last pulse; one that would
// grow past what a reader takes stops being recorded, with one line.
TEST(runwriter, a_run_in_memory_reads_back_ended_and_stops_where_a_reader_would)
{
    const runheader header = someheader();
    runwriter r({ runplace::kind::memory, {} }, header);
    r.note({ .bytes = " " });
    r.pulsed();
    storage::result problem;
    EXPECT_EQ(r.sofar(problem), headerlines(header) + "1 key 32\n1 end\n");
    EXPECT_EQ(r.name().rfind("zem-", 0), 0u);
    const runevent typed { .bytes = std::string(2000, 'x') };
    const std::size_t presses = runtext_limit / eventline(typed).size() + 1;
    testing::internal::CaptureStderr();
    for (std::size_t i = 0; i < presses; ++i) {
        r.note(typed);
        r.pulsed();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "zem: the run is no longer recorded: it has reached 64 MB, the most a recording holds\n");
    EXPECT_EQ(r.sofar(problem), std::nullopt);
}


// Files may grow to this many bytes while it lives; a larger write fails.
class sizelimit final {
public:
    explicit sizelimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_kept);
        const rlimit small { bytes, m_kept.rlim_max };
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~sizelimit() { setrlimit(RLIMIT_FSIZE, &m_kept); }
    sizelimit(const sizelimit&) = delete;
    sizelimit& operator=(const sizelimit&) = delete;

private:
    rlimit m_kept {};
};

// A run file that cannot be started, or that cannot be written on, says so
// in one line and the run goes on unwritten; a new file never takes the
// place of one that is there.
TEST(runwriter, a_file_that_cannot_be_written_gives_one_line)
{
    const fs::path blocker = scratchfile("blocker");
    std::ofstream(blocker) << "a file where a folder should be";
    const fs::path full = scratchfile("full.zemrec");
    // Room for the line said, which the test catches in a file, but not for
    // the whole header.
    const rlim_t header_size = headerlines(someheader()).size();
    const struct {
        runplace place;
        rlim_t limit;
        std::string said;
    } cases[] = {
        { { runplace::kind::runsfolder, blocker / "zem" / "runs" }, RLIM_INFINITY, "zem: the run is not recorded: cannot " },
        { { runplace::kind::newfile, blocker }, RLIM_INFINITY, "zem: the run is not recorded: cannot create " + blocker.string() },
        { { runplace::kind::newfile, full }, header_size - 1, "zem: the run is no longer recorded: cannot write " + full.string() },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        {
            const sizelimit limit(c.limit);
            runwriter r(c.place, someheader());
            for (int pulse = 0; pulse < 30; ++pulse) {
                r.note({ .bytes = "x" });
                r.pulsed();
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(contents(blocker), "a file where a folder should be");
    fs::remove(blocker);
    fs::remove(full);
}

// A run that cannot be written keeps none of its lines in memory, however
// long it goes on.
TEST(runwriter, an_unwritten_run_keeps_nothing)
{
    const fs::path blocker = scratchfile("keeper");
    std::ofstream(blocker) << "a file where a folder should be";
    testing::internal::CaptureStderr();
    {
        runwriter r({ runplace::kind::runsfolder, blocker / "runs" }, someheader());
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

namespace {

// Two zems started at once each write a file of their own; the last run is
// the one that ended last, and a run read back meanwhile ends where it was.
TEST(runsfolder, runs_started_at_once_keep_their_own_files)
{
    const scratchfolder scratch;
    const fs::path runs = scratch.path / "runs";
    std::optional<std::string> sofar;
    const runheader header = someheader();
    fs::path second;
    {
        runwriter one({ runplace::kind::runsfolder, runs }, header);
        {
            runwriter two({ runplace::kind::runsfolder, runs }, header);
            one.note({ .bytes = "a" });
            two.note({ .bytes = "b" });
            one.pulsed();
            two.pulsed();
            storage::result problem;
            sofar = two.sofar(problem);
            two.note({ .bytes = "c" });
            two.pulsed();
        }
        second = fs::canonical(runsfolder::lastrun(runs));
        one.pulsed();
    }
    std::vector<std::string> texts;
    for (const fs::directory_entry& run : fs::directory_iterator(runs))
        texts.push_back(contents(run.path()));
    std::sort(texts.begin(), texts.end());
    const std::vector<std::string> expected { headerlines(header) + "1 key a\n2 end\n",
        headerlines(header) + "1 key b\n2 key c\n2 end\n" };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(sofar, headerlines(header) + "1 key b\n1 end\n");
    EXPECT_NE(fs::canonical(runsfolder::lastrun(runs)), second);
    EXPECT_EQ(contents(runsfolder::lastrun(runs)), headerlines(header) + "1 key a\n2 end\n");
}

// Old runs go at start: beyond the newest fifty, or older than thirty days;
// the last run and a run still being written stay.
TEST(runsfolder, old_runs_go_but_the_last_and_those_being_written)
{
    const scratchfolder scratch;
    const fs::path runs = scratch.path / "runs";
    fs::create_directories(runs);
    const auto now = fs::file_time_type::clock::now();
    const auto age = [&](const std::string& name, std::chrono::hours old) {
        std::ofstream(runs / name) << "run";
        fs::last_write_time(runs / name, now - old);
    };
    for (int i = 0; i < 55; ++i)
        age("recent-" + std::to_string(100 + i) + ".zemrec", std::chrono::hours(i));
    age("old.zemrec", std::chrono::hours(24 * 31));
    age("last.zemrec.old", std::chrono::hours(24 * 40));
    age("notes.txt", std::chrono::hours(24 * 40));
    std::ofstream(runs / "written.zemrec") << "run";
    const int writer = open((runs / "written.zemrec").c_str(), O_RDONLY);
    flock(writer, LOCK_EX);
    fs::last_write_time(runs / "written.zemrec", now - std::chrono::hours(24 * 60));
    std::ofstream(runs / "kept.zemrec") << "run";
    fs::last_write_time(runs / "kept.zemrec", now - std::chrono::hours(24 * 60));
    fs::create_symlink("runs/kept.zemrec", runsfolder::lastrun(runs));

    runsfolder::prune(runs);
    close(writer);
    std::vector<std::string> left;
    for (const fs::directory_entry& run : fs::directory_iterator(runs))
        left.push_back(run.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected { "kept.zemrec", "last.zemrec.old", "notes.txt" };
    for (int i = 0; i < 50; ++i)
        expected.push_back("recent-" + std::to_string(100 + i) + ".zemrec");
    expected.push_back("written.zemrec");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

}

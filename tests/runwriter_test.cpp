#include "platform/ending.h"
#include "runs/runsfolder.h"
#include "runs/runwriter.h"
#include "support/tinydisk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <utility>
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
// after the last pulse, as a quit in that pulse leaves it, ends the run as a
// pulse of its own.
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
    EXPECT_EQ(contents(file), headerlines(header) + "1 key 32\n3 key left\n3 expose\n4 key x\n4 end\n");
    fs::remove(file);
}

// An end of the program at once, here with no memory left, still gives the
// file the lines of the pulses that ran, those that came after them and the
// end line at the last of them, and makes it the last run.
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
    EXPECT_EQ(contents(run->path()), headerlines(header) + "1 key 32\n3 key x\n3 end\n");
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
        { { runplace::kind::newfile, full }, header_size - 1, "zem: the run is not recorded: cannot write " + full.string() },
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

// Every run file is made the same way, a new one, a run of the runs folder
// or one that replaces an older run: with the mode of a new file, and
// locked while it is written, so that no start of another zem removes it.
TEST(runwriter, every_run_file_is_made_with_one_mode_and_locked)
{
    const scratchfolder scratch;
    const fs::path old = scratch.path / "old.zemrec";
    std::ofstream(old) << "recording 1 zem old\n";
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
    const runplace places[] = {
        { runplace::kind::newfile, scratch.path / "new.zemrec" },
        { runplace::kind::oldrun, old },
        { runplace::kind::runsfolder, scratch.path / "runs" },
    };
    const mode_t mask = umask(022);
    for (const runplace& place : places) {
        runwriter r(place, someheader());
        const fs::path file = place.what == runplace::kind::runsfolder ? fs::directory_iterator(place.path)->path() : place.path;
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0) << file;
        EXPECT_EQ(status.st_mode & 0777, 0644u) << file;
        const int other = open(file.c_str(), O_RDONLY);
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << file << " is not locked";
        close(other);
    }
    umask(mask);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path), fs::directory_iterator()), 4)
        << "the runs, the runs folder and the last run, no temporary file";
}

// Two keys at each of so many pulses, and the lines they make.
std::string playkeys(runwriter& r, int pulses)
{
    std::string lines;
    for (int pulse = 1; pulse <= pulses; ++pulse) {
        for (const char* key : { "left", "x" }) {
            const runevent event { .pulse = pulse, .bytes = key == std::string("x") ? "x" : "\x1c" };
            r.note(event);
            lines += eventline(event);
        }
        r.pulsed();
    }
    return lines;
}

// The lines of the pulses up to this one.
std::string upto(const std::string& lines, long pulse)
{
    std::size_t end = 0;
    while (end < lines.size() && std::stol(lines.substr(end)) <= pulse)
        end = lines.find('\n', end) + 1;
    return lines.substr(0, end);
}

// A file that takes only the first bytes of a run (a limit on its size, a
// full disk) keeps the lines of the pulses it took whole and ends with the
// end line of the last of them where there is room for it, and one line
// says up to which pulse the run is recorded: the run reads to there.
TEST(runwriter, a_run_the_file_takes_only_part_of_ends_at_its_last_whole_pulse)
{
    const scratchfolder scratch;
    const fs::path file = scratch.path / "cut.zemrec";
    const runheader header = someheader();
    const std::size_t header_size = headerlines(header).size();
    constexpr int pulses = 30;
    // The first pulses' lines take 19 bytes each, the whole run 619. Room for
    // the first pulse and its end line; room that ends in a pulse's first
    // line, in its second one; room for two pulses, but not for their end
    // line too; room that ends in the last end line, and one byte short of
    // the whole run.
    for (const std::size_t room : { 25ul, 30ul, 35ul, 40ul, 300ul, 615ul, 618ul }) {
        fs::remove(file);
        testing::internal::CaptureStderr();
        std::string lines;
        {
            const sizelimit limit(header_size + room);
            runwriter r({ runplace::kind::newfile, file }, header);
            lines = playkeys(r, pulses);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string text = contents(file);
        ASSERT_LT(text.size(), headerlines(header).size() + lines.size() + endline(pulses).size()) << room;
        long kept = 0;
        ASSERT_EQ(std::sscanf(said.c_str(), "zem: the run is recorded up to pulse %ld: ", &kept), 1) << said;
        EXPECT_EQ(said, "zem: the run is recorded up to pulse " + std::to_string(kept) + ": cannot write " + file.string()
                + ": File too large\n");
        std::string whole = headerlines(header) + upto(lines, kept);
        EXPECT_LE(whole.size(), header_size + room);
        // The end line goes where it has room, the last pulses left out for it.
        EXPECT_GT(whole.size() + (kept == pulses ? 0 : upto(lines, kept + 1).size() - upto(lines, kept).size())
                + endline(kept + 1).size(),
            header_size + room) << "pulse " << kept + 1 << " had room";
        EXPECT_EQ(text, whole + endline(kept)) << room;
    }
    // Room within the first pulse: the header alone, and no pulse recorded.
    fs::remove(file);
    testing::internal::CaptureStderr();
    {
        const sizelimit limit(header_size + 24);
        runwriter r({ runplace::kind::newfile, file }, header);
        playkeys(r, pulses);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "zem: the run is not recorded: cannot write " + file.string() + ": File too large\n");
    EXPECT_EQ(contents(file), headerlines(header));
}

// A disk that fills while the run is written ends the run the same way.
TEST(runwriter, a_full_disk_ends_the_run_at_its_last_whole_pulse)
{
    const scratchfolder scratch;
    tinydisk disk(scratch.path / "disk", "size=12k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(disk.error()) << ")";
    std::ofstream(scratch.path / "disk" / "filler") << std::string(8192, 'f');
    const fs::path file = scratch.path / "disk" / "run.zemrec";
    testing::internal::CaptureStderr();
    {
        runwriter r({ runplace::kind::newfile, file }, someheader());
        playkeys(r, 600);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("zem: the run is recorded up to pulse ", 0), 0u) << said;
    EXPECT_NE(said.find(": cannot write " + file.string() + ": No space left on device\n"), std::string::npos) << said;
    std::string text = contents(file);
    std::string why;
    std::optional<std::string_view> rest = text;
    const std::optional<runscript> run = readrun([&rest] { return std::exchange(rest, std::string_view()); }, why);
    ASSERT_TRUE(run) << why;
    ASSERT_FALSE(run->cut) << *run->cut;
    EXPECT_EQ("zem: the run is recorded up to pulse " + std::to_string(*run->end) + ":", said.substr(0, said.find(':', 6) + 1));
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

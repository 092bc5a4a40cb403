// Every call into the C library that saving a name makes, failed in turn
// with a full disk, an I/O error and an interruption, and the process killed
// at each of them: the old ranking file stays whole and readable unless the
// new one stands whole in its place, the entry stays in the panel, one line
// says what failed, and no temporary file is left behind.
#include "tests/fault/filebytes.h"
#include "tests/fault/rankedgame.h"
#include "tests/fault/syscalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32 new_score = 25500;
const std::string new_name = "Ann" + std::string(12, ' ');
// Writes of at most this many bytes, so that the save makes several.
constexpr std::size_t write_size = 50;

// What a save does when one call fails.
enum class outcome {
    kept,   // the old file stays, one line says the ranking was not saved
    warned, // the new file stands, one line says what it went without
    quiet,  // the new file stands, nothing is said
};

// Every call the save makes, by what a failure of it leads to.
const std::map<std::string, outcome> failures = {
    { "open .zem.dat.lock", outcome::warned },
    { "flock .zem.dat.lock", outcome::warned },
    { "open zem.dat", outcome::kept },
    { "read zem.dat", outcome::kept },
    { "close zem.dat", outcome::quiet },
    { "mkostemp .zem.dat.XXXXXX", outcome::kept },
    { "fchown .zem.dat.XXXXXX", outcome::quiet },  // the group's access is dropped instead
    { "fchmod .zem.dat.XXXXXX", outcome::kept },
    { "write .zem.dat.XXXXXX", outcome::kept },
    { "fsync .zem.dat.XXXXXX", outcome::kept },
    { "close .zem.dat.XXXXXX", outcome::kept },
    { "link zem.dat.bak", outcome::kept },
    { "rename zem.dat", outcome::kept },
    { "open Nolv", outcome::warned },
    { "fsync Nolv", outcome::warned },
    { "close Nolv", outcome::quiet },
    { "close .zem.dat.lock", outcome::quiet },
};

// The steps without which there is no safe save; the wrapping must see them.
const std::vector<std::string> essential = { "mkostemp .zem.dat.XXXXXX", "write .zem.dat.XXXXXX", "fsync .zem.dat.XXXXXX",
    "close .zem.dat.XXXXXX", "rename zem.dat", "fsync Nolv" };

struct startfile {
    const char* what;
    std::string bytes;
    bool copied;  // kept as zem.dat.bak by the save
};

std::string oldranking()
{
    std::string text(ranking_header);
    for (int i = 0; i < ranking_size; ++i) {
        text += std::to_string(30000 - 1000 * i) + " old" + std::to_string(i) + "\n";
    }
    return text;
}

const startfile start_files[] = {
    { "a ranking", oldranking(), false },
    { "a file that is no ranking", "notes of someone\nthat are no ranking\n", true },
};

// The file that the save of the new entry over these bytes writes.
std::string savedover(const std::string& old)
{
    ranking records;
    defaultranking(records);
    parseranking(old, records);
    insertentry(records, record { new_score, "" });
    for (record& entry : records) {
        if (entry.score == new_score && entry.name[0] == '\0')
            new_name.copy(entry.name, name_length);
    }
    return composeranking(records);
}

std::string describe(const startfile& file, const std::string& call, int error)
{
    return std::string(file.what) + ", " + call + " failing with " + (error ? std::strerror(error) : "none");
}

class faultedsave : public rankedgame {
protected:
    fs::path folder() const { return settings.rankingfile().parent_path(); }

    // Plays to the name entry over this ranking file and types the name; the
    // Enter that completes it saves with the calls watched and the fault
    // armed. Says what standard error got.
    std::string savewith(const startfile& file, std::size_t call, int error)
    {
        settings.writeranking(file.bytes);
        start();
        endgamewith(new_score);
        for (char c : std::string("Ann")) {
            key(std::string(1, c));
        }
        ::testing::internal::CaptureStderr();
        syscalls::watch(folder());
        syscalls::shortwrites(write_size);
        if (error != 0)
            syscalls::failat(call, error);
        key("\n");
        m_calls = syscalls::stop();
        return ::testing::internal::GetCapturedStderr();
    }

    // The calls of a save without a fault.
    std::vector<std::string> calls(const startfile& file)
    {
        savewith(file, 0, 0);
        stopgame();
        return m_calls;
    }

    // Only the file, its lock and its copy stand beside each other.
    void expectnotemporary(const std::string& what) const
    {
        for (const std::string& name : namesin(folder())) {
            EXPECT_TRUE(name == "zem.dat" || name == ".zem.dat.lock" || name == "zem.dat.bak") << what << ": " << name;
        }
    }

    void stopgame()
    {
        application->PostMessage(B_QUIT_REQUESTED);
        headless::dispatchapp();
        application.reset();
    }

    void expectentryshown(const std::string& what) const
    {
        ASSERT_GE(view->rec->you, 0) << what;
        EXPECT_EQ(view->rec->records[view->rec->you].score, new_score) << what;
        EXPECT_EQ(view->rec->records[view->rec->you].name, new_name) << what;
    }

    std::vector<std::string> m_calls;
};

void expectlines(const std::string& report, int lines, const std::string& what)
{
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), lines) << what << ": " << report;
    if (lines > 0) {
        EXPECT_EQ(report.rfind("zem: ", 0), 0u) << what << ": " << report;
    }
}

}

TEST_F(faultedsave, every_call_of_a_save_is_seen_and_known)
{
    for (const startfile& file : start_files) {
        const std::vector<std::string> seen = calls(file);
        for (const std::string& call : seen) {
            EXPECT_TRUE(failures.contains(call)) << file.what << ": a call the test does not know: " << call;
        }
        for (const std::string& call : essential) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), call), seen.end()) << file.what << ": " << call << " not seen";
        }
        EXPECT_GE(std::count(seen.begin(), seen.end(), "write .zem.dat.XXXXXX"), 3) << file.what;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "link zem.dat.bak"), file.copied ? 1 : 0) << file.what;
        fs::remove_all(folder());
    }
}

TEST_F(faultedsave, each_call_failing_keeps_the_old_file_or_puts_the_new_one_and_says_so_once)
{
    for (const startfile& file : start_files) {
        const std::vector<std::string> seen = calls(file);
        for (std::size_t call = 0; call < seen.size(); ++call) {
            for (int error : { ENOSPC, EIO, EINTR }) {
                fs::remove_all(folder());
                const std::string what = describe(file, seen[call] + " (call " + std::to_string(call) + ")", error);
                const std::string report = savewith(file, call, error);
                ASSERT_TRUE(syscalls::fired()) << what;
                // An interrupted call is made again.
                const outcome expected = error == EINTR ? outcome::quiet : failures.at(seen[call]);
                const fs::path copy = settings.rankingfile().string() + ".bak";
                if (expected == outcome::kept) {
                    EXPECT_EQ(filebytes(settings.rankingfile()), file.bytes) << what;
                    EXPECT_FALSE(fs::exists(copy)) << what;
                    expectlines(report, 1, what);
                    EXPECT_NE(report.find("the ranking was not saved"), std::string::npos) << what << ": " << report;
                } else {
                    EXPECT_EQ(filebytes(settings.rankingfile()), savedover(file.bytes)) << what;
                    EXPECT_EQ(fs::exists(copy), file.copied) << what;
                    if (file.copied) {
                        EXPECT_EQ(filebytes(copy), file.bytes) << what;
                    }
                    expectlines(report, expected == outcome::warned ? 1 : 0, what);
                }
                expectentryshown(what);
                expectnotemporary(what);
                stopgame();
            }
        }
    }
}

namespace {

// Saves the new entry in a child process that is killed at the call; true
// when it was.
bool killedsave(std::size_t call, bool after, const fs::path& folder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        ranking records;
        loadranking(records);
        int32 index = insertentry(records, record { new_score, "" });
        new_name.copy(records[index].name, name_length);
        syscalls::watch(folder);
        syscalls::shortwrites(write_size);
        syscalls::killat(call, after);
        saveentry(records, index);
        _exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}

TEST_F(faultedsave, a_kill_at_each_call_leaves_the_old_or_the_new_file_and_the_next_save_tidies_up)
{
    for (const startfile& file : start_files) {
        const std::vector<std::string> seen = calls(file);
        const auto renaming = std::find(seen.begin(), seen.end(), "rename zem.dat") - seen.begin();
        for (std::size_t call = 0; call < seen.size(); ++call) {
            for (bool after : { false, true }) {
                fs::remove_all(folder());
                settings.writeranking(file.bytes);
                const std::string what = std::string(file.what) + ", killed " + (after ? "after " : "before ") + seen[call];
                ASSERT_TRUE(killedsave(call, after, folder())) << what;
                const bool renamed = static_cast<std::ptrdiff_t>(call) > renaming || (after && static_cast<std::ptrdiff_t>(call) == renaming);
                EXPECT_EQ(filebytes(settings.rankingfile()), renamed ? savedover(file.bytes) : file.bytes) << what;

                // The next save finds what the killed one left.
                ranking records;
                loadranking(records);
                int32 index = insertentry(records, record { new_score + 1, "next" });
                ::testing::internal::CaptureStderr();
                saveentry(records, index);
                EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << what;
                EXPECT_TRUE(wholeranking(filebytes(settings.rankingfile()))) << what;
                expectnotemporary(what);
            }
        }
    }
}

// The ranking writer killed at random moments while it saves: the file is
// always one whole ranking, the one before the save or the one it wrote.
#include "tests/fault/filebytes.h"
#include "tests/fault/generation.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kills = 1000;
constexpr unsigned kill_seed = 77031;

std::string composed(long generation)
{
    ranking records;
    generationranking(generation, records);
    return composeranking(records);
}

// The running writer, its standard output in a pipe.
class writer final {
public:
    explicit writer(long first)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            close(ends[0]);
            close(ends[1]);
            const std::string argument = std::to_string(first);
            execl(ZEM_RANKING_WRITER, ZEM_RANKING_WRITER, argument.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        m_out = fdopen(ends[0], "r");
    }
    ~writer()
    {
        if (m_out)
            std::fclose(m_out);
    }
    writer(const writer&) = delete;
    writer& operator=(const writer&) = delete;

    bool started() const { return m_pid > 0 && m_out; }

    // The generation of the next completed save, or -1 once the writer is
    // gone.
    long nextsave()
    {
        long generation = -1;
        if (std::fscanf(m_out, "%ld", &generation) != 1)
            return -1;
        return generation;
    }

    // Kills it and returns the last save it reported, or `none`.
    long kill(long none)
    {
        ::kill(m_pid, SIGKILL);
        long last = none;
        for (long generation = nextsave(); generation >= 0; generation = nextsave()) {
            last = generation;
        }
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return last;
    }

    bool killed() const { return m_killed; }

private:
    pid_t m_pid { -1 };
    FILE* m_out { nullptr };
    bool m_killed { false };
};

// The generation whose ranking the file holds, byte for byte, among the two
// it may hold; -1 for anything else.
long wholegeneration(const std::string& bytes, long old)
{
    for (long generation : { old, old + 1 }) {
        if (bytes == composed(generation))
            return generation;
    }
    return -1;
}

}

// The temporary files beside the ranking file; any other file is a failure.
long temporaries(const settingsfolder& settings)
{
    long count = 0;
    for (const std::string& name : namesin(settings.rankingfile().parent_path())) {
        if (name == "zem.dat" || name == ".zem.dat.lock")
            continue;
        EXPECT_EQ(name.rfind(".zem.dat.", 0), 0u) << "a stray file in the settings: " << name;
        ++count;
    }
    return count;
}

TEST(killedwriter, the_ranking_file_is_always_the_old_or_the_new_ranking)
{
    settingsfolder settings;
    settings.writeranking(composed(0));
    std::mt19937 rng { kill_seed };
    long old = 0;
    long midsave = 0;   // kills that left a temporary file, inside a save
    long unreported = 0;  // kills after the rename, before the save was reported
    for (int round = 0; round < kills; ++round) {
        writer running(old + 1);
        ASSERT_TRUE(running.started());
        // Random moments in the middle of the saves, not only before the first.
        ASSERT_EQ(running.nextsave(), old + 1) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        const long reported = running.kill(old + 1);
        ASSERT_TRUE(running.killed()) << "round " << round;

        const long found = wholegeneration(filebytes(settings.rankingfile()), reported);
        ASSERT_NE(found, -1) << "round " << round << ": the file is neither save " << reported << " nor save "
                             << reported + 1;
        ranking read;
        loadranking(read);
        ranking expected;
        generationranking(found, expected);
        for (int i = 0; i < ranking_size; ++i) {
            ASSERT_EQ(read[i].score, expected[i].score) << "round " << round << ", entry " << i;
            ASSERT_STREQ(read[i].name, expected[i].name) << "round " << round << ", entry " << i;
        }
        midsave += temporaries(settings) > 0 ? 1 : 0;
        unreported += found == reported + 1 ? 1 : 0;
        old = found;
    }

    // Each save removes what the kills before it left: only the last kill's
    // temporary file may still be there.
    const long leftovers = temporaries(settings);
    EXPECT_LE(leftovers, 1);
    std::printf("killed writer: %d kills, %ld saves, %ld kills inside a save, %ld after its rename; "
                "%ld temporary files left behind\n",
        kills, old, midsave, unreported, leftovers);
}

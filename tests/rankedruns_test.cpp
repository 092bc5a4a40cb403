// The runs kept with the ranking's entries: each entry keeps the run of its
// own game up to its name's last key, whatever scores and names repeat and
// whatever ends the program right after that key.
#include "runs/rankedruns.h"
#include "runs/runfile.h"
#include "tests/fault/filebytes.h"
#include "tests/fault/rankedgame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32 score = 500;

class keptruns : public rankedgame {
protected:
    // A ranking every score enters, and the program started recording into a
    // runs folder of the test's own.
    void startrecorded()
    {
        std::string zero(ranking_header);
        for (int i = 0; i < ranking_size; ++i)
            zero += "0 nobody\n";
        settings.writeranking(zero);
        runsession session;
        session.writeto = runplace { runplace::kind::runsfolder, settings.path() / "state" / "runs" };
        start(std::move(session));
    }

    // The runs kept in the folder beside the ranking.
    std::vector<fs::path> kept() const
    {
        const fs::path folder = settings.rankingfile().parent_path() / "runs";
        std::vector<fs::path> runs;
        if (fs::is_directory(folder))
            for (const std::string& name : namesin(folder))
                runs.push_back(folder / name);
        return runs;
    }

    // The run a file holds, which must read whole.
    static runscript readwhole(const fs::path& file)
    {
        std::string why;
        std::optional<runscript> run = readrunfile(file.string(), why);
        EXPECT_TRUE(run) << why;
        if (!run)
            return {};
        EXPECT_FALSE(run->cut) << *run->cut;
        return *run;
    }

    static bool typed(const runscript& run, const std::string& bytes)
    {
        for (const runevent& event : run.events)
            if (event.what == runevent::kind::key && event.bytes == bytes)
                return true;
        return false;
    }
};

TEST_F(keptruns, entries_of_the_same_score_and_name_keep_a_run_each)
{
    startrecorded();
    for (int game = 0; game < 2; ++game) {
        // The title again after the panel, ready to take a key.
        for (int i = 0; i < 200 && !(view->rec->IsHidden() && view->state == 0 && view->nextstate == -1); ++i)
            pulses(1);
        endgamewith(score);
        EXPECT_EQ(entername("A"), "");
        pulses(1);
    }
    ASSERT_EQ(view->rec->records[0], view->rec->records[1]) << "two entries of the same score and name";
    ASSERT_EQ(kept().size(), 2u);
    // The upper entry is the earlier game, whose run --watch-rank 1 plays: it
    // started from the ranking without entries, the later from the one with
    // the earlier entry.
    const runscript upper = readwhole(rankedrun(view->rec->records, 0));
    const runscript lower = readwhole(rankedrun(view->rec->records, 1));
    ASSERT_TRUE(upper.header && lower.header);
    EXPECT_EQ(upper.header->start[0].score, 0);
    EXPECT_EQ(lower.header->start[0], view->rec->records[0]);
}

// A quit in the pulse of the name's last key, as a signal or Ctrl+Q gives
// it, still records the name's keys and keeps the entry's run.
TEST_F(keptruns, a_name_completed_in_the_pulse_of_a_quit_keeps_its_run)
{
    startrecorded();
    endgamewith(score);
    EXPECT_EQ(entername("Q"), "");
    application->PostMessage(B_QUIT_REQUESTED);
    headless::dispatchapp();
    application.reset();
    const std::vector<fs::path> runs = kept();
    ASSERT_EQ(runs.size(), 1u) << "the entry's run";
    const runscript entry = readwhole(runs[0]);
    EXPECT_TRUE(typed(entry, "Q") && typed(entry, "\n")) << filebytes(runs[0]);
    const fs::path runsfolder = settings.path() / "state" / "runs";
    const std::vector<std::string> played = namesin(runsfolder);
    ASSERT_EQ(played.size(), 1u);
    const runscript whole = readwhole(runsfolder / played[0]);
    EXPECT_TRUE(typed(whole, "Q") && typed(whole, "\n")) << filebytes(runsfolder / played[0]);
    EXPECT_EQ(whole.lastpulse(), entry.lastpulse());
}

}

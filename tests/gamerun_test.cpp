#include "app/session.h"
#include "app/zem.h"
#include "app/zemwindow.h"
#include "game/gamestate.h"
#include "game/gameview.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/keycodes.h"
#include "platform/sdl/text.h"
#include "ranking/rankingfile.h"
#include "ranking/recordview.h"
#include "runs/rankedruns.h"
#include "runs/runfile.h"
#include "support/settingsfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A ranking every score enters.
std::string lowranking()
{
    std::string text = "!zem ver.0.02  <Nolv-lodrevi>\n";
    for (int place = 0; place < ranking_size; ++place)
        text += "0 nobody\n";
    return text;
}

gameview& viewof(BWindow* window)
{
    return *dynamic_cast<gameview*>(window->ChildAt(0));
}

// One program on the headless platform, from start to quit.
class program {
public:
    explicit program(runsession session)
        : m_application(std::move(session))
        , m_window(openwindow<zemwindow>())
    {
    }
    ~program()
    {
        m_application.PostMessage(B_QUIT_REQUESTED);
        headless::dispatchapp();
    }

    void key(const std::string& bytes) { headless::presskey(m_window, bytes), headless::dispatchapp(); }
    void pulse() { headless::pulse(m_window), headless::dispatchapp(); }
    gameview& view() { return viewof(m_window); }
    // Pulses until the name of a new entry is asked for.
    void toname()
    {
        for (int i = 0; i < 3000 && !view().rec->typing; ++i)
            pulse();
    }

private:
    zem m_application;
    BWindow* m_window;
};

// The state after each pulse of a watched run, numbered from the pulse given.
std::vector<std::string> watched(const fs::path& file, long first)
{
    std::string why;
    runsession session;
    session.watch = readrunfile(file.string(), why);
    EXPECT_TRUE(session.watch) << why;
    const long last = session.watch->lastpulse();
    holdwatchedranking(*session.watch);
    program watching(std::move(session));
    std::vector<std::string> states;
    for (long pulse = 1; pulse <= last; ++pulse) {
        watching.pulse();
        states.push_back(gamestate(pulse + first - 1, watching.view()));
    }
    return states;
}

// A session of two games, each of whose scores enters the ranking: the
// second game's kept run starts where that game started, from the ranking,
// the random numbers and the hiscore the session had then, and plays as the
// session's run plays that game, pulse for pulse, to its ranked score.
TEST(gamerun, a_kept_run_is_its_own_game_as_the_session_played_it)
{
    settingsfolder settings;
    settings.writeranking(lowranking());
    const fs::path sessionrun = settings.path() / "session.zemrec";
    headless::enable(desktoptext);
    {
        runsession session;
        session.writeto = runplace { runplace::kind::newfile, sessionrun };
        program playing(std::move(session));
        playing.key(" ");
        playing.toname();
        playing.key("A");
        playing.key(std::string(1, B_ENTER));
        while (playing.view().playing() || playing.view().state != state_title) {
            playing.key(" ");  // closes the ranking; the title follows
            playing.pulse();
        }
        playing.key(" ");
        playing.pulse();
        ASSERT_TRUE(playing.view().playing());
        playing.key(std::string(1, B_LEFT_ARROW));
        playing.toname();
        playing.key("B");
        playing.key(std::string(1, B_ENTER));
        for (int i = 0; i < 20; ++i)
            playing.pulse();
    }
    ranking records;
    loadranking(records);
    int32 second = -1;
    for (int32 place = 0; place < ranking_size; ++place)
        if (std::string(records[place].name).starts_with("B"))
            second = place;
    ASSERT_GE(second, 0);
    const fs::path kept = rankedrun(records, second);
    ASSERT_TRUE(fs::exists(kept));

    const std::vector<std::string> whole = watched(sessionrun, 1);
    std::string why;
    const std::optional<runscript> keptrun = readrunfile(kept.string(), why);
    ASSERT_TRUE(keptrun) << why;
    ASSERT_TRUE(keptrun->header);
    EXPECT_GT(keptrun->header->randoms, 0);
    EXPECT_EQ(keptrun->header->start[0].name, std::string("A              "));
    // The second game starts at the second pulse that finds a game played after none was.
    long secondstart = 0;
    int starts = 0;
    for (std::size_t i = 0; i < whole.size() && !secondstart; ++i) {
        const bool playing = whole[i].find("\"state\":1,") != std::string::npos;
        const bool before = i > 0 && whole[i - 1].find("\"state\":1,") != std::string::npos;
        if (playing && !before && ++starts == 2)
            secondstart = static_cast<long>(i) + 1;
    }
    ASSERT_GT(secondstart, 0);
    const std::vector<std::string> own = watched(kept, secondstart);
    ASSERT_LE(static_cast<long>(own.size()), static_cast<long>(whole.size()) - secondstart + 1);
    for (std::size_t i = 0; i < own.size(); ++i)
        ASSERT_EQ(own[i], whole[secondstart - 1 + i]) << "at the game's pulse " << i + 1;
    EXPECT_NE(own.back().find("\"score\":" + std::to_string(records[second].score) + ","), std::string::npos);
}

}

// A bot plays whole games with random keys and clicks on the headless
// platform, as fast as the machine pulses, and checks after every pulse the
// facts that must hold whatever the player does.
#include "ranking/recordview.h"
#include "ranking/rankingfile.h"
#include "support/programfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The number of games: 1000 in the test command; the long soak target asks
// for more through ZEM_SOAK_GAMES.
constexpr long default_soak_games = 1000;

long soakgames()
{
    const char* asked = std::getenv("ZEM_SOAK_GAMES");
    if (asked == nullptr || *asked == '\0')
        return default_soak_games;
    char* end = nullptr;
    const long games = std::strtol(asked, &end, 10);
    if (*end == '\0' && games >= 1)
        return games;
    ADD_FAILURE() << "ZEM_SOAK_GAMES must be a whole number of games, 1 or more, not '" << asked << "'";
    return 0;
}

constexpr unsigned bot_seed = 20240521;

// A game of random keys lasts a few hundred pulses; far more means the game
// is stuck.
constexpr long pulses_per_game_at_most = 20000;

// What a player's keyboard delivers, weighted towards steering so that the
// player runs about the maze; the rest types names, closes panels and
// presses keys the game ignores.
const std::vector<std::string> bot_keys = {
    "8", "2", "4", "6", "8", "2", "4", "6",
    "\x1e", "\x1f", "\x1c", "\x1d", "\x1e", "\x1f", "\x1c", "\x1d",
    "a", "Z", "q", " ", "~", "0", "\n", "\b", "\b", "\t", "\x1b", "\x7f",
    "\xc3\xa9", "\x1b[A",
};

bool isdirection(int value)
{
    return value == dir_up || value == dir_down || value == dir_left || value == dir_right;
}

bool within(int32 value, int32 low, int32 high)
{
    return value >= low && value <= high;
}

int32 dotsleft(const gameview& view)
{
    int32 count = 0;
    for (const auto& row : view.board.map) {
        for (int column = 0; column < 21; ++column) {
            count += row[column] == '.' || row[column] == 'o';
        }
    }
    return count;
}

// A 28 by 28 picture square at x, y lies inside the playfield bitmaps.
bool squareinside(const BBitmap& bitmap, int32 x, int32 y)
{
    return x >= 0 && y >= 0 && x + 28 <= bitmap.width() && y + 28 <= bitmap.height();
}

// The window shows the frame bitmap in the playfield's place, pixel for pixel.
bool showsframe(const BWindow& window, const BBitmap& frame)
{
    constexpr int32 left = 20;
    constexpr int32 top = 50;
    for (int32 y = 0; y < frame.height(); ++y) {
        if (std::memcmp(window.content().row(top + y) + left, frame.row(y), static_cast<std::size_t>(frame.width()) * 4) != 0)
            return false;
    }
    return true;
}

class soak : public programfixture {
protected:
    void SetUp() override
    {
        // A ranking of low scores, so that many games enter it and their
        // names are typed and written.
        std::string low(ranking_header);
        for (int i = 0; i < ranking_size; ++i) {
            low += std::to_string(100 * (ranking_size - i)) + " bot\n";
        }
        settings.writeranking(low);
        start();
        hiscore = view->hiscore;
        for (int i = 0; i < ranking_size; ++i) {
            model[i] = view->rec->records[i].score;
        }
    }

    void botinput()
    {
        const unsigned roll = rng() % 100;
        if (roll < 30) {
            key(bot_keys[rng() % bot_keys.size()]);
        } else if (roll < 33) {
            click(static_cast<float>(rng() % 376), static_cast<float>(rng() % 476));
        }
    }

    // The ranking as the insertion rule makes it: a score goes below every
    // equal one and pushes the last entry out.
    void insertinmodel(int32 score)
    {
        for (int i = 0; i < ranking_size; ++i) {
            if (score > model[i]) {
                for (int k = ranking_size - 1; k > i; --k) {
                    model[k] = model[k - 1];
                }
                model[i] = score;
                return;
            }
        }
    }

    void followgame(int32 before)
    {
        if (before != 1 && view->state == 1) {
            lastscore = 0;
            ++started;
        }
        if (before == 1 && view->state == 2) {
            ++finished;
            entered += view->score > model[ranking_size - 1];
            insertinmodel(view->score);
            hiscore = std::max(hiscore, view->score);
        }
    }

    void checkactors()
    {
        const player& p = view->board.player;
        EXPECT_TRUE(within(p.x, 18, 290) && within(p.y, 26, 346)) << "player at " << p.x << "," << p.y;
        EXPECT_TRUE(squareinside(*view->framebm, p.x, p.y));
        EXPECT_TRUE(isdirection(p.dir)) << int(p.dir);
        EXPECT_TRUE(within(p.die, 0, 17)) << int(p.die);
        for (int i = 0; i < 4; ++i) {
            const monster& m = view->board.mon[i];
            EXPECT_TRUE(within(m.x, 10, 298) && within(m.y, 26, 346)) << "monster " << i << " at " << m.x << "," << m.y;
            EXPECT_TRUE(squareinside(*view->framebm, m.x, m.y));
            EXPECT_TRUE(isdirection(m.dir)) << "monster " << i << " dir " << int(m.dir);
            EXPECT_TRUE(within(m.mode, mode_eyes, mode_frightened)) << int(m.mode);
            EXPECT_TRUE(within(m.look, look_normal, look_eyes)) << int(m.look);
            EXPECT_TRUE(within(m.blue, 0, 75)) << m.blue;
            EXPECT_TRUE(within(m.wait, -2, 100)) << m.wait;
            // A monster's speed is 0 only before the first tick it ever moved.
            EXPECT_TRUE(m.speed == 0 ? !moved : within(m.speed, 2, 16)) << m.speed;
            moved = moved || m.speed != 0;
        }
    }

    void checkplay()
    {
        checkactors();
        const int32 left = dotsleft(*view);
        if (view->dots >= 0)
            EXPECT_EQ(view->dots, left);
        else
            EXPECT_TRUE(left == 0 && view->dots >= -6) << view->dots;
        EXPECT_GE(view->score, lastscore) << "the score fell during a game";
        lastscore = view->score;
        EXPECT_TRUE(within(view->board.anim, 0, 5) && within(view->board.monanim, 0, 7));
        EXPECT_TRUE(within(view->board.eaten, 0, 4)) << view->board.eaten;
        // What the window shows of the playfield is drawn from what changed;
        // a paused game shows "PAUSED" over it.
        if (view->msg[0] == '\0' && view->rec->IsHidden() && window->PulseRate() != 0) {
            EXPECT_TRUE(showsframe(*window, *view->framebm)) << "the window does not show the frame bitmap";
        }
    }

    void checkranking()
    {
        const recordview& rec = *view->rec;
        for (int i = 0; i < ranking_size; ++i) {
            EXPECT_EQ(rec.records[i].score, model[i]) << "entry " << i;
            EXPECT_LE(strnlen(rec.records[i].name, sizeof rec.records[i].name), std::size_t(name_length));
        }
        EXPECT_TRUE(rec.typing == 0 || within(rec.you, 0, 9));
    }

    // A completed name is in the file at once, with the whole ranking.
    void checksaved()
    {
        ranking saved;
        loadranking(saved);
        for (int i = 0; i < ranking_size; ++i) {
            EXPECT_EQ(saved[i].score, view->rec->records[i].score) << "entry " << i;
            EXPECT_STREQ(saved[i].name, view->rec->records[i].name) << "entry " << i;
        }
        ++saves;
    }

    void checkpulse()
    {
        bool cleared = view->board.player.draw == 0;
        for (const monster& m : view->board.mon) {
            cleared = cleared && m.draw == 0;
        }
        EXPECT_TRUE(cleared) << "a redraw flag outlived drawchrs";
        EXPECT_TRUE(view->board.keydir == 0 || isdirection(view->board.keydir)) << int(view->board.keydir);
        if (view->state == 1)
            checkplay();
        if (view->state == 2) {
            EXPECT_EQ(view->hiscore, hiscore);
        }
        checkranking();
    }

    std::mt19937 rng { bot_seed };
    std::array<int32, ranking_size> model {};
    int32 hiscore { 0 };
    int32 lastscore { 0 };
    bool moved { false };
    long started { 0 };
    long finished { 0 };
    long entered { 0 };  // games whose score entered the ranking
    long saves { 0 };    // names completed and checked in the file
};

}

TEST_F(soak, random_players_never_break_a_rule_of_the_game)
{
    const long soak_games = soakgames();
    const auto begin = std::chrono::steady_clock::now();
    long count = 0;
    while (finished < soak_games && count < soak_games * pulses_per_game_at_most && !HasFailure()) {
        const bool typing = view->rec->typing == 1;
        botinput();
        if (typing && view->rec->typing == 0)
            checksaved();
        const int32 before = view->state;
        pulses(1);
        ++count;
        followgame(before);
        checkpulse();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    std::printf("soak: %ld games (%ld ranked), %ld pulses, %.1f s (seed %u)\n", finished, entered, count,
        took.count(), bot_seed);
    EXPECT_EQ(finished, soak_games);
    EXPECT_GE(started, finished);
    EXPECT_EQ(saves + view->rec->typing, entered) << "every completed name was checked in the file";
}

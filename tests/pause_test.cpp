#include "platform/headless/headless.h"
#include "platform/keycodes.h"
#include "ranking/recordview.h"
#include "support/programfixture.h"

#include <string>
#include <vector>

namespace {

constexpr uint32 pause_cyan = 0xDEFFFF;
constexpr uint32 ready_yellow = 0xFFFF00;
// The area where both "PAUSED" and "READY !" are looked for; its edges are inclusive, so it is 181
// by 29 pixels.
const BRect message_band(100, 268, 280, 296);
const std::string pause_keys[] = { "p", "P", std::string(1, B_ESCAPE), std::string(1, B_PAUSE) };
const std::string up(1, B_UP_ARROW);
const std::string left(1, B_LEFT_ARROW);

// What a pulse leaves behind: the counters, the playfield and the window.
// Equal moments of two runs are equal games.
struct moment {
    int32 score, state, nextstate, timer, dots;
    std::vector<uint8> frame;
    std::vector<uint8> window;

    // Compares the picture vectors byte by byte, so a single differing pixel makes two moments
    // unequal.
    bool operator==(const moment&) const = default;
};

// Returns a copy, so a stored moment keeps its picture when the view draws on.
std::vector<uint8> bytesof(const BBitmap& picture)
{
    const auto* first = static_cast<const uint8*>(picture.Bits());
    return { first, first + picture.BitsLength() };
}

class pause : public programfixture {
protected:
    void SetUp() override { restart(); }

    // The program started afresh, the random sequence with it.
    void restart()
    {
        // The quit message is dispatched before the object is destroyed, so the old program has
        // handled it by the time the new one starts. SetUp also comes through here, with no
        // program running yet.
        if (application) {
            application->PostMessage(B_QUIT_REQUESTED);
            headless::dispatchapp();
            application.reset();
        }
        start();
    }

    moment now() const
    {
        return { view->score, view->state, view->nextstate, view->timer, view->dots, bytesof(*view->framebm),
            bytesof(window->content()) };
    }

    // A game started from the title, the disc asked to turn up.
    void startgame()
    {
        // The state changes to play on a pulse, so the up key is sent after the pulses; sent
        // earlier it would count as one more key on the title.
        key(" ");
        pulses(5);
        key(up);
    }

    // The moments of the next pulses.
    std::vector<moment> trace(int count)
    {
        std::vector<moment> moments;
        for (int i = 0; i < count; ++i) {
            pulses(1);
            moments.push_back(now());
        }
        return moments;
    }

    int count(BRect area, uint32 colour) const
    {
        int n = 0;
        for (int y = static_cast<int>(area.top); y <= static_cast<int>(area.bottom); ++y)
            for (int x = static_cast<int>(area.left); x <= static_cast<int>(area.right); ++x)
                n += window->content().row(y)[x] == colour;
        return n;
    }
    // Counts pixels of the exact colour. Smoothed letter edges are blends and do not count, hence
    // a threshold instead of an exact number.
    bool pausedshown() const { return count(message_band, pause_cyan) > 50; }
};

TEST_F(pause, each_pause_key_pauses_the_game_and_resumes_it_as_it_was)
{
    startgame();
    for (const std::string& key_ : pause_keys) {
        // Taken again for each key, since the three pulses at the end of the loop move the game
        // on.
        const moment before = now();
        key(key_);
        EXPECT_TRUE(pausedshown()) << testing::PrintToString(key_);
        EXPECT_EQ(count(message_band, ready_yellow), 0) << "\"PAUSED\" stands in the place of \"READY !\"";
        pulses(30);
        key(key_);
        // The window's bytes are part of the moment, so the message must also have been erased and
        // what it covered restored.
        EXPECT_EQ(now(), before) << "resumed by " << testing::PrintToString(key_);
        pulses(3);
    }
}

// The pause keys and the paused time left out, the game is the same pulse by
// pulse, random numbers included: no pulse reached it, no key but the pause
// keys was taken, and the key that paused did not clear the direction asked.
TEST_F(pause, a_paused_game_goes_on_as_if_the_pause_had_never_been)
{
    startgame();
    const std::vector<moment> unpaused = trace(120);
    const long drawn = view->randoms.drawn();

    restart();
    startgame();
    // 40 pulses here and 80 after the pause match the 120 of the unpaused run; the 50 pulses sent
    // while paused are not recorded.
    std::vector<moment> paused = trace(40);
    key("p");
    pulses(25);
    // The key and the click must be dropped, not kept for later, and gaining the focus must not
    // resume the game.
    key(left);
    click(200, 300);
    headless::activate(window, true);
    pulses(25);
    EXPECT_TRUE(pausedshown());
    key("p");
    const std::vector<moment> rest = trace(80);
    paused.insert(paused.end(), rest.begin(), rest.end());
    ASSERT_EQ(paused.size(), unpaused.size());
    for (std::size_t i = 0; i < paused.size(); ++i)
        ASSERT_TRUE(paused[i] == unpaused[i]) << "pulse " << i + 1 << " of play differs";
    // Equal pictures could still hide an extra random number whose effect has not shown yet, so
    // the number of draws is compared too.
    EXPECT_EQ(view->randoms.drawn(), drawn);
}

// End leaves a paused game as losing the last life would: "GAME OVER", no
// life left, then the ranking's turn; the game is no longer paused, so a
// recorded run, which holds no pause key, ends at the same pulse.
TEST_F(pause, end_leaves_a_paused_game_for_game_over_and_the_ranking)
{
    const std::string end(1, B_END);
    startgame();
    pulses(20);
    key("p");
    key(end);
    EXPECT_FALSE(pausedshown());
    EXPECT_STREQ(view->msg, "GAME OVER");
    EXPECT_EQ(view->nextstate, state_gameover);
    EXPECT_EQ(view->left, -1);
    pulses(view->timer);
    EXPECT_EQ(view->state, state_gameover) << "the ranking takes the score";
    key(end);
    EXPECT_EQ(view->state, state_gameover) << "End once more changes nothing";
}

TEST_F(pause, losing_the_focus_pauses_and_only_a_pause_key_resumes)
{
    startgame();
    const moment before = now();
    headless::activate(window, false);
    EXPECT_TRUE(pausedshown());
    for (const std::string& other : { up, left, std::string("a"), std::string("\n") })
        key(other);
    click(200, 300);
    headless::activate(window, true);
    pulses(20);
    EXPECT_TRUE(pausedshown());
    EXPECT_EQ(now().timer, before.timer);
    key(std::string(1, B_PAUSE));
    EXPECT_EQ(now(), before);
}

// The window system draws the window again at another scale, on going to
// full screen and back: "PAUSED" stays, and the game still stands still.
TEST_F(pause, a_paused_game_drawn_again_still_says_so)
{
    startgame();
    pulses(20);
    key("p");
    const moment before = now();
    headless::redraw(window);
    EXPECT_TRUE(pausedshown());
    EXPECT_EQ(count(message_band, ready_yellow), 0);
    pulses(10);
    EXPECT_EQ(now(), before);
    key("p");
    EXPECT_FALSE(pausedshown());
}

TEST_F(pause, off_play_the_pause_keys_keep_their_meaning)
{
    for (const std::string& key_ : pause_keys) {
        // A fresh title for each key, because the key before it started a game.
        restart();
        key(key_);
        EXPECT_EQ(view->nextstate, state_playing) << "on the title any key starts a game";
        pulses(1);
        EXPECT_FALSE(pausedshown());
    }
    restart();
    headless::activate(window, false);
    // The title's timer starts at 50, so 51 pulses bring up the ranking, provided that losing the
    // focus did not stop the count.
    pulses(51);
    ASSERT_FALSE(view->rec->IsHidden()) << "the ranking shows after five seconds of title";
    key(std::string(1, B_ESCAPE));
    EXPECT_TRUE(view->rec->IsHidden()) << "a key on the ranking closes it";

    restart();
    // A score of 20000 takes the first place and opens the name entry, so the two keys end up in
    // records[0].
    view->rec->setrecord(20000);
    key("p");
    key("P");
    EXPECT_STREQ(view->rec->records[0].name, "pP") << "the name entry types them";
}

}

/*
 * Plays a script through and returns the finished game with the highest score, or nothing if no
 * game finished. The log watches the view's state in the pulse callback to see games start and
 * end, and the saved callback adds typed names. The log holds just a reference to the view, so the
 * game must outlive it.
 */
#include "hall/bestgame.h"

#include "game/gameview.h"
#include "ranking/recordview.h"
#include "replay/headlessgame.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Follows the games of a run pulse by pulse.
class gamelog final {
public:
    explicit gamelog(const gameview& view)
        : m_view(view)
    {
    }

    void after(long pulse)
    {
        if (!m_ingame && m_view.playing() && m_view.nextstate == state_playing) {
            m_ingame = true;
            m_started = pulse;
        }
        if (m_ingame && m_view.nextstate == state_gameover) {
            m_ingame = false;
            // The first and last pulse both count: a game from pulse 100 to 250 lasts 151. One
            // still going when the run stops is not logged.
            m_finished.push_back({ .score = m_view.score, .stage = m_view.stage, .pulses = pulse - m_started + 1, .name = {} });
        }
    }

    // A name typed after a game goes with the game that ended last.
    void named(const record& entry)
    {
        if (!m_finished.empty())
            m_finished.back().name = typedname(entry);
    }

    std::optional<finishedgame> best() const
    {
        const finishedgame* best = nullptr;
        // Only a higher score replaces the choice, so the earliest of equal scores wins.
        for (const finishedgame& game : m_finished)
            if (!best || game.score > best->score)
                best = &game;
        return best ? std::optional(*best) : std::nullopt;
    }

private:
    const gameview& m_view;
    bool m_ingame { false };
    long m_started { 0 };
    std::vector<finishedgame> m_finished;
};

}

std::optional<finishedgame> bestgame(runscript script)
{
    const std::unique_ptr<headlessgame> game = headlessgame::open(std::move(script));
    if (!game)
        throw std::runtime_error("the main window did not open");
    gamelog games(game->view());
    game->view().rec->saved = [&games](const record& entry) { games.named(entry); };
    game->play([&games](long pulse) {
        games.after(pulse);
        return true;
    });
    // The callback refers to games, which is destroyed before game, so it is dropped here.
    game->view().rec->saved = nullptr;
    return games.best();
}

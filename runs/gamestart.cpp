/*
 * Copies the state a game starts from into a run header and back into a view, and cuts one game's
 * run out of a session's. startheader and takeover go through one flat array in the same order, so
 * a value added to one needs the same place in the other.
 */
#include "runs/gamestart.h"

#include "game/gameview.h"
#include "ranking/recordview.h"

#include <algorithm>
#include <iterator>

runheader startheader(const gameview& view, int32 scale)
{
    runheader header;
    header.scale = scale;
    std::copy(std::begin(view.rec->records), std::end(view.rec->records), std::begin(header.start));
    header.randoms = view.randoms.drawn();
    header.hiscore = view.hiscore;
    runleftovers& left = header.leftovers.emplace();
    // Three values come before the monsters and each monster takes three, so the second monster
    // starts at index 6; the panel's values follow the last one.
    std::size_t at = 0;
    left[at++] = view.board.eaten;
    left[at++] = view.board.player.ox;
    left[at++] = view.board.player.oy;
    for (const monster& m : view.board.mon) {
        left[at++] = m.ox;
        left[at++] = m.oy;
        left[at++] = m.speed;
    }
    left[at++] = view.rec->you;
    left[at++] = view.rec->countdown;
    left[at++] = view.rec->best;
    return header;
}

// The leftovers back where startheader took them from.
void takeover(gameview& view, const runleftovers& left)
{
    std::size_t at = 0;
    view.board.eaten = left[at++];
    view.board.player.ox = left[at++];
    view.board.player.oy = left[at++];
    for (monster& m : view.board.mon) {
        m.ox = left[at++];
        m.oy = left[at++];
        m.speed = left[at++];
    }
    view.rec->you = left[at++];
    view.rec->countdown = left[at++];
    view.rec->best = left[at++];
}

void startfrom(gameview& view, const runheader& header)
{
    // The sequence only moves forward: with 12 numbers drawn and 40 in the header, 28 more are
    // drawn and thrown away.
    while (view.randoms.drawn() < header.randoms)
        view.randoms.next();
    if (header.hiscore)
        view.hiscore = *header.hiscore;
    if (header.leftovers)
        takeover(view, *header.leftovers);
}

std::string gamerun(const runscript& session, const gamestart& start)
{
    // For a game started in pulse 120 this is 119: an event in pulse 120 moves to pulse 1, and a
    // session ending at 300 gives a run ending at 181.
    const long before = start.pulse - 1;
    std::string text = headerlines(start.header);
    for (runevent event : session.events) {
        if (event.pulse < start.pulse)
            continue;
        event.pulse -= before;
        text += eventline(event);
    }
    return text + endline(session.lastpulse() - before);
}

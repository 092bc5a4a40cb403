#include "runs/playedrun.h"

#include "game/gameview.h"
#include "platform/window.h"
#include "ranking/recordview.h"
#include "runs/rankedruns.h"
#include "runs/runfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

playedrun::playedrun(const runplace& place, BWindow& window, gameview& view)
    : m_place(place)
    , m_window(window)
    , m_view(view)
{
    m_view.rec->saved = [this](const record& entry) {
        m_saved = rankedrun(m_view.rec->records, m_view.rec->you);
        offername(entry);
    };
}

// Keys handled after the last pulse, as a quit in the pulse of a name's
// last key leaves them, end the run as a pulse of their own, and the entry
// keeps its run.
playedrun::~playedrun()
{
    m_view.rec->saved = nullptr;
    if (m_writer && (m_writer->pending() || m_saved))
        pulsed();
}

void playedrun::note(runevent event)
{
    writer().note(std::move(event));
}

// The ranking panel draws its new entry with a random tint, so a redraw
// while it is shown takes a number from the game's random sequence: the
// run notes it.
void playedrun::redrawn()
{
    if (!m_view.rec->IsHidden())
        note({ .what = runevent::kind::expose });
}

// What a game that starts in the coming pulse starts from.
void playedrun::pulsing()
{
    if (!m_view.playing())
        m_before = headernow();
}

void playedrun::pulsed()
{
    writer().pulsed();
    ++m_pulses;
    if (m_view.playing() && !m_playing)
        m_game = gamestart { .pulse = m_pulses, .header = m_before };
    m_playing = m_view.playing();
    if (m_saved)
        keep(*std::exchange(m_saved, std::nullopt));
}

void playedrun::offer(BWindow& window)
{
    if (!writer().inmemory())
        return;
    storage::result problem;
    const std::optional<std::string> text = gametext(problem);
    if (text)
        window.OfferFile(writer().name(), *text);
    m_offered = text.has_value();
}

// A name typed for the game that was offered goes with its run.
void playedrun::offername(const record& entry)
{
    if (m_offered)
        m_window.OfferName(typedname(entry));
}

// The whole session's run starts where the window opened: its header says
// nothing of the numbers drawn, the hiscore or the leftovers.
runwriter& playedrun::writer()
{
    if (!m_writer) {
        runheader header = headernow();
        header.randoms = 0;
        header.hiscore.reset();
        header.leftovers.reset();
        m_writer = std::make_unique<runwriter>(m_place, header);
    }
    return *m_writer;
}

// What a run that starts now starts from, at the window's display scale.
runheader playedrun::headernow() const
{
    const int32 scale
        = std::max(1, static_cast<int32>(m_window.content().width() / (static_cast<int32>(m_window.Frame().Width()) + 1)));
    return startheader(m_view, scale);
}

std::optional<std::string> playedrun::gametext(storage::result& problem)
{
    const std::optional<std::string> text = writer().sofar(problem);
    if (!text || !m_game)
        return text;
    std::string why;
    const std::optional<runscript> session = readrunbytes(writer().name(), text->size(), *text, why);
    if (!session) {
        problem = { "read back", writer().name(), EINVAL };
        return std::nullopt;
    }
    return gamerun(*session, *m_game);
}

// The entry's name was saved before the pulse that just ran: the game's run
// so far is kept in the entry's file, and the runs of entries it pushed out
// go. A run in memory goes with the page, whose storage has no folder to
// keep the runs of the ranking in.
void playedrun::keep(const std::filesystem::path& kept)
{
    if (!kept.empty() && !m_writer->inmemory()) {
        storage::result written;
        if (const std::optional<std::string> text = gametext(written))
            written = storage::replacefile(kept, *text);
        if (!written.ok() && !written.replaced)
            std::fprintf(stderr, "zem: the run is not kept with its ranking entry: %s\n", storage::describe(written).c_str());
    }
    dropunranked();
}

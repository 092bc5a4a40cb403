#include "app/playedrun.h"

#include "app/rankedruns.h"
#include "platform/window.h"
#include "ranking/recordview.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// What the run starts from: the window's display scale and the ranking.
runheader startof(const BWindow& window, const recordview& rec)
{
    runheader header;
    header.scale = std::max(1, static_cast<int32>(window.content().width() / (static_cast<int32>(window.Frame().Width()) + 1)));
    std::copy(std::begin(rec.records), std::end(rec.records), std::begin(header.start));
    return header;
}

}

playedrun::playedrun(const runplace& place, const BWindow& window, recordview& rec)
    : m_place(place)
    , m_window(window)
    , m_rec(rec)
{
    m_rec.saved = [this](const record&) { m_saved = rankedrun(m_rec.records, m_rec.you); };
}

// Keys handled after the last pulse, as a quit in the pulse of a name's
// last key leaves them, end the run as a pulse of their own, and the entry
// keeps its run.
playedrun::~playedrun()
{
    m_rec.saved = nullptr;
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
    if (!m_rec.IsHidden())
        note({ .what = runevent::kind::expose });
}

void playedrun::pulsed()
{
    writer().pulsed();
    if (m_saved)
        keep(*std::exchange(m_saved, std::nullopt));
}

void playedrun::offer(BWindow& window)
{
    runwriter& run = writer();
    if (!run.inmemory())
        return;
    storage::result problem;
    if (const std::optional<std::string> text = run.sofar(problem))
        window.OfferFile(run.name(), *text);
}

runwriter& playedrun::writer()
{
    if (!m_writer)
        m_writer = std::make_unique<runwriter>(m_place, startof(m_window, m_rec));
    return *m_writer;
}

// The entry's name was saved before the pulse that just ran: the run so far
// is kept in the entry's file, and the runs of entries it pushed out go.
void playedrun::keep(const std::filesystem::path& kept)
{
    if (!kept.empty())
        m_writer->copyto(kept);
    dropunranked();
}

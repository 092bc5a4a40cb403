#pragma once

#include "platform/web/page.h"

#include <string>
#include <string_view>

class BWindow;

// The Hall panel, beside the game when the page is served by a hall (a
// shared ranking that proves each score by playing its run): it lists the
// hall's best hundred, the player's own entries marked and each with a
// button that watches its run, and offers the last run played or watched in
// the page to be sent, saying what is sent. Names are shown as text. Served
// by anything else, the page shows no such panel. The panel never covers
// the playfield unasked: it lies in a column of its own where the page has
// room, and else folds behind a "Hall" link in the files' bar, which
// opens it over the page, the game paused and deaf to the keys, until the
// player closes it or watches a run.
namespace hallpanel {

// Asks the page's server whether it is a hall, and sets the panel up if so.
void start();
// The width in CSS pixels of the column the panel takes, 0 without a hall.
double columnwidth();
// The panel goes in this column, or folds where the column is empty.
void place(const page::box& column);
// The run the page has to offer now: played in it, or handed to it to watch.
void offer(const std::string& name, std::string_view bytes);
// The name the player typed in the ranking for the game of the run offered:
// the name the run is sent under, in place of the one sent last.
void offername(BWindow* window, const std::string& name);

}

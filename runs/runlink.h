#pragma once

#include "runs/runscript.h"

#include <optional>
#include <string>
#include <string_view>

// Runs in links, as platform/linkcode.h writes them, compressed by zlib:
// the link zem --share prints and the one zem --watch takes.

// The link that carries this run's text, from the page's address; nothing
// when it would be longer than a link is let be, with why.
std::optional<std::string> runlink(std::string_view address, std::string_view text, std::string& why);
// Reads the run a link carries as a file is read: what its text holds as
// far as it is whole, so that a link cut short or damaged gives the one line
// a file cut at that place gives, named "the link".
std::optional<runscript> readrunlink(std::string_view link, std::string& why);
// Reads the run to watch a word names: a link that carries one, or a file.
std::optional<runscript> readrunfileorlink(const std::string& word, std::string& why);

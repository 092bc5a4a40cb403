#pragma once

#include "runs/runscript.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reads the run in a file, as zem --watch and zem-replay take it, before
// anything is shown. A file that is missing or unreadable, that is no regular
// file (a folder, a pipe, a device), that is empty or larger than any run,
// or that does not read as a run gives nothing, and in why one line naming
// the file and what is wrong with it; a run that was cut short names the
// file in what its cut says. Nothing waits on a pipe or reads a
// device.
std::optional<runscript> readrunfile(const std::string& path, std::string& why);
// The text of a file that may hold a run, read once, to be checked with
// readrunbytes and used as it was checked: a file that is missing or
// unreadable, that is no regular file, or that is empty or larger than any
// run gives nothing, and in why the line readrunfile gives.
std::optional<std::string> readrunfiletext(const std::string& path, std::string& why);
// Reads the run in a named file handed over whole, of this size, as a file
// is read: a file that is empty or larger than any run is refused by its
// size, its bytes unread (and empty then).
std::optional<runscript> readrunbytes(const std::string& name, std::size_t size, std::string_view bytes, std::string& why);

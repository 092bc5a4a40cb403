#pragma once

#include "app/runscript.h"

#include <optional>
#include <string>

// Reads the run in a file, as zem --watch and zem-replay take it, before
// anything is shown. A file that is missing or unreadable, that is no regular
// file (a folder, a pipe, a device), that is empty or larger than any run,
// or that does not read as a run gives nothing, and in why one line naming
// the file and what is wrong with it. Nothing waits on a pipe or reads a
// device.
std::optional<runscript> readrunfile(const std::string& path, std::string& why);

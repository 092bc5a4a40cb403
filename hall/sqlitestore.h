#pragma once

// The hall's entries in an SQLite file: written ahead and synchronised in
// full, so an entry acknowledged survives a crash of the hall or the machine.
#include "hall/store.h"

std::unique_ptr<store> opensqlite(const std::string& path);

#pragma once

// The hall's entries in PostgreSQL, which any number of halls can share: an
// entry is acknowledged once its transaction committed, and the places come
// from the one table all of them write.
#include "hall/store.h"

std::unique_ptr<store> openpostgres(const std::string& address);

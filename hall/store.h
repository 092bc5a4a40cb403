#pragma once

// Where the hall keeps its entries: one database, SQLite in a file or
// PostgreSQL at an address, behind one interface. Every entry and run is
// there, so any number of halls can share one database; beside it a hall
// keeps in memory only what it may lose, the connections open to it and
// the runs each address sent it in the last minute, so that each hall
// holds an address to the rate on its own. Every statement binds its
// values; none is built from text.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// One entry of the hall, with its place in it when it was read.
struct hallentry {
    std::int64_t id { 0 };
    std::int32_t score { 0 };
    std::string name;
    std::int32_t stage { 0 };
    std::int64_t pulses { 0 };
    std::string at;  // when it came, in UTC: 2027-01-04T18:00:00Z
    std::int64_t rank { 0 };
};

// What a judged run makes: the entry and the run that proves it, known by
// the digest of its text.
struct newentry {
    std::string digest;
    std::int32_t score { 0 };
    std::string name;
    std::int32_t stage { 0 };
    std::int64_t pulses { 0 };
    std::string at;
    std::string run;
};

struct hallpage {
    std::int64_t total { 0 };
    std::vector<hallentry> entries;  // best first, equal scores in the order they came
};

// The database does not answer (gone, locked past its wait, broken): the
// hall says so and stays up, and tries it again with the next request.
class storegone final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class store {
public:
    virtual ~store() = default;

    // Takes the entry unless its run is there already; either way, the entry
    // the run made, and whether this call made it.
    virtual std::pair<hallentry, bool> add(const newentry& entry) = 0;
    // The entry the run with this digest made, if it is there.
    virtual std::optional<hallentry> find(const std::string& digest) = 0;
    virtual hallpage top(int count, std::int64_t offset) = 0;
    // The text of the run that made the entry.
    virtual std::optional<std::string> run(std::int64_t id) = 0;
    // Throws storegone unless the database answers.
    virtual void ping() = 0;
};

// Opens the database: a postgresql:// (or postgres://) address, else an
// SQLite file, made when missing. Brings its schema up to date first, in
// versioned steps. Throws storegone with one line when it cannot.
std::unique_ptr<store> openstore(const std::string& database);

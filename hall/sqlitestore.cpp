#include "hall/sqlitestore.h"

#include <sqlite3.h>

#include <array>
#include <mutex>
#include <string_view>

namespace {

// The schema's steps, in order; the file's user_version counts those taken.
constexpr std::array<std::string_view, 1> migrations {
    "CREATE TABLE entries ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " digest TEXT NOT NULL UNIQUE,"
    " score INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " stage INTEGER NOT NULL,"
    " pulses INTEGER NOT NULL,"
    " at TEXT NOT NULL,"
    " run TEXT NOT NULL);"
    "CREATE INDEX entries_rank ON entries (score DESC, id);",
};

// How long a statement waits for another hall's write to the same file.
constexpr int busy_ms = 5000;

// readentry takes these columns by position, so the order here and the indexes there must change
// together.
constexpr std::string_view entrycolumns = "id, score, name, stage, pulses, at";
// The place of an entry: those better, and those as good that came before.
constexpr std::string_view rankquery
    = "SELECT count(*) + 1 FROM entries WHERE score > ?1 OR (score = ?1 AND id < ?2)";

// Owns one prepared statement: parameters are bound from index 1, columns read from index 0.
// Declared after a transaction in the same scope, it is finalized before that transaction's
// destructor runs.
class statement final {
public:
    statement(sqlite3* db, std::string_view sql)
        : m_db(db)
    {
        // When preparing fails, SQLite leaves the statement null, so throwing from the constructor
        // leaves nothing to finalize.
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~statement() { sqlite3_finalize(m_statement); }
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;

    statement& bind(int index, std::int64_t value)
    {
        check(sqlite3_bind_int64(m_statement, index, value));
        return *this;
    }
    statement& bind(int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not live until the
        // step.
        check(sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // Another row: true; the end: false.
    bool step()
    {
        const int done = sqlite3_step(m_statement);
        if (done == SQLITE_ROW)
            return true;
        if (done != SQLITE_DONE)
            fail();
        return false;
    }
    std::int64_t number(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column) const
    {
        // The text is fetched before its length, because sqlite3_column_bytes counts the bytes of
        // the form last converted to. A NULL column reads as an empty string.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))) : std::string();
    }

private:
    void check(int result) const
    {
        if (result != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() const { throw storegone(std::string("the SQLite file: ") + sqlite3_errmsg(m_db)); }

    sqlite3* m_db;
    sqlite3_stmt* m_statement { nullptr };
};

// Needs a row that step has just reached. The rank is not a column and stays 0 until the caller
// sets it.
hallentry readentry(const statement& row)
{
    return {
        .id = row.number(0),
        .score = static_cast<std::int32_t>(row.number(1)),
        .name = row.text(2),
        .stage = static_cast<std::int32_t>(row.number(3)),
        .pulses = row.number(4),
        .at = row.text(5),
    };
}

class sqlitestore final : public store {
public:
    explicit sqlitestore(const std::string& path)
    {
        const int opened = sqlite3_open_v2(path.c_str(), &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (opened != SQLITE_OK) {
            // SQLite usually gives a handle even when opening fails, to carry the message. It must
            // be closed here, as the destructor does not run when the constructor throws; closing
            // a null handle does nothing.
            const std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(opened);
            sqlite3_close(m_db);
            throw storegone("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(m_db, busy_ms);
        execute("PRAGMA journal_mode=WAL");
        // With a write-ahead log, NORMAL would not synchronise the log at each commit; FULL does.
        execute("PRAGMA synchronous=FULL");
        migrate();
    }
    ~sqlitestore() override { sqlite3_close(m_db); }

    std::pair<hallentry, bool> add(const newentry& entry) override
    {
        // The lock spans the whole transaction: another thread on this connection would otherwise
        // run its statements inside it, or change what sqlite3_changes reports.
        std::lock_guard guard(m_lock);
        // IMMEDIATE takes the write lock at the start, so waiting for another hall happens here
        // and not halfway through.
        transaction writing(*this, "BEGIN IMMEDIATE");
        statement insert(m_db,
            "INSERT INTO entries (digest, score, name, stage, pulses, at, run) VALUES (?, ?, ?, ?, ?, ?, ?)"
            " ON CONFLICT (digest) DO NOTHING");
        insert.bind(1, entry.digest).bind(2, entry.score).bind(3, entry.name).bind(4, entry.stage);
        insert.bind(5, entry.pulses).bind(6, entry.at).bind(7, entry.run).step();
        // A new digest changes one row; a known one conflicts and changes none. This must be read
        // before any other write on the connection.
        const bool made = sqlite3_changes(m_db) == 1;
        // Looked up inside the transaction, so the rank is the entry's place at the moment it was
        // added, or its present one if it was there before.
        std::optional<hallentry> kept = lookup(entry.digest);
        writing.commit();
        if (!kept)
            throw storegone("the SQLite file lost an entry it had just taken");
        return { *kept, made };
    }

    std::optional<hallentry> find(const std::string& digest) override
    {
        std::lock_guard guard(m_lock);
        return lookup(digest);
    }

    hallpage top(int count, std::int64_t offset) override
    {
        std::lock_guard guard(m_lock);
        // One read transaction, so the total and the rows come from the same state even if another
        // hall writes between the two queries.
        transaction reading(*this, "BEGIN");
        hallpage page;
        page.total = single("SELECT count(*) FROM entries");
        statement rows(m_db, std::string("SELECT ").append(entrycolumns)
            .append(" FROM entries ORDER BY score DESC, id LIMIT ? OFFSET ?"));
        rows.bind(1, count).bind(2, offset);
        while (rows.step()) {
            page.entries.push_back(readentry(rows));
            // The row is already in the list, so its size is its position: at offset 20 the first
            // row gets rank 21. This agrees with rankquery because both order by score, then by
            // id.
            page.entries.back().rank = offset + static_cast<std::int64_t>(page.entries.size());
        }
        reading.commit();
        return page;
    }

    std::optional<std::string> run(std::int64_t id) override
    {
        std::lock_guard guard(m_lock);
        statement row(m_db, "SELECT run FROM entries WHERE id = ?");
        row.bind(1, id);
        if (!row.step())
            return std::nullopt;
        return row.text(0);
    }

    void ping() override
    {
        std::lock_guard guard(m_lock);
        // Counting the entries makes SQLite read the table itself, which merely having the file
        // open would not show.
        single("SELECT count(*) FROM entries");
    }

private:
    // A transaction that is rolled back unless committed.
    class transaction final {
    public:
        transaction(sqlitestore& owner, const char* begin)
            : m_owner(owner)
        {
            // If BEGIN fails, this throws before the object exists, so no ROLLBACK is sent for a
            // transaction that never began.
            m_owner.execute(begin);
        }
        ~transaction()
        {
            // The result is ignored, since a destructor running during an exception must not throw
            // another.
            if (!m_done)
                sqlite3_exec(m_owner.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void commit()
        {
            // When COMMIT throws, m_done stays false and the destructor rolls back.
            m_owner.execute("COMMIT");
            m_done = true;
        }

    private:
        sqlitestore& m_owner;
        bool m_done { false };
    };

    void execute(const char* sql)
    {
        char* why = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &why) != SQLITE_OK) {
            // The message is copied before sqlite3_free releases it.
            const std::string line = why ? why : sqlite3_errmsg(m_db);
            sqlite3_free(why);
            throw storegone("the SQLite file: " + line);
        }
    }

    // The one number a query gives, its statement finished before a commit.
    std::int64_t single(std::string_view sql)
    {
        statement row(m_db, sql);
        row.step();
        return row.number(0);
    }

    // Takes the schema's steps not yet taken, each in a transaction with the
    // count that says it was taken.
    void migrate()
    {
        // The write lock is taken before the version is read, so of two halls opening a new file
        // at once, the second waits and then finds the steps taken.
        transaction changing(*this, "BEGIN IMMEDIATE");
        // A new file has user_version 0 and takes every step; a file at 1 skips the first. New
        // steps therefore go at the end, and those already taken keep their place.
        for (auto step = static_cast<std::size_t>(single("PRAGMA user_version")); step < migrations.size(); ++step) {
            execute(std::string(migrations[step]).c_str());
            execute(("PRAGMA user_version = " + std::to_string(step + 1)).c_str());
        }
        changing.commit();
    }

    // The caller must hold m_lock. The rank is counted afresh at each call, as later entries can
    // push this one down.
    std::optional<hallentry> lookup(const std::string& digest)
    {
        statement row(m_db, std::string("SELECT ").append(entrycolumns).append(" FROM entries WHERE digest = ?"));
        row.bind(1, digest);
        if (!row.step())
            return std::nullopt;
        hallentry entry = readentry(row);
        statement place(m_db, rankquery);
        // With scores 500, 400 and 400 under ids 1, 2 and 3, entry 3 has one better and one equal
        // before it, so its rank is 3.
        place.bind(1, entry.score).bind(2, entry.id).step();
        entry.rank = place.number(0);
        return entry;
    }

    sqlite3* m_db { nullptr };
    std::mutex m_lock;
};

}

std::unique_ptr<store> opensqlite(const std::string& path)
{
    return std::make_unique<sqlitestore>(path);
}

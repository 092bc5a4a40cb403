/*
 * Keeps the ranking's entries in PostgreSQL through libpqxx. The store's methods hand
 * withconnection a job, which opens a transaction object on a pooled connection and copies its
 * result out before the connection goes back; libpqxx's failures leave as storegone. The
 * constructor brings the schema up to date first, so the other methods can rely on the entries
 * table. Threads share the idle connections, guarded by m_lock, and a semaphore that bounds how
 * many are in use.
 */
#include "hall/pgstore.h"

#include <pqxx/pqxx>

#include <array>
#include <mutex>
#include <semaphore>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// The schema's steps, in order; hall_schema counts those taken.
constexpr std::array<std::string_view, 1> migrations {
    "CREATE TABLE entries ("
    " id BIGSERIAL PRIMARY KEY,"
    " digest TEXT NOT NULL UNIQUE,"
    " score INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " stage INTEGER NOT NULL,"
    " pulses BIGINT NOT NULL,"
    " at TEXT NOT NULL,"
    " run TEXT NOT NULL);"
    "CREATE INDEX entries_rank ON entries (score DESC, id);",
};

// The connections one hall holds at most; a request beyond them waits for
// one, so that many halls stay within the server's connections.
constexpr std::ptrdiff_t pool_size = 16;

// Halls started at once take the schema's steps one at a time, under this lock.
constexpr std::int64_t migration_lock = 0x7a656d68616c6cLL;

constexpr std::string_view entrycolumns = "SELECT id, score, name, stage, pulses, at FROM entries ";
// The place of an entry: those better, and those as good that came before.
constexpr std::string_view rankquery
    = "SELECT count(*) + 1 FROM entries WHERE score > $1 OR (score = $1 AND id < $2)";

// The seconds a connection to PostgreSQL may take to be made, unless the
// address says otherwise: a server that does not answer is a 503 soon.
constexpr int connect_seconds = 3;

// An address without a query gets "?connect_timeout=3" appended; one that already ends in
// "?sslmode=require" gets "&connect_timeout=3".
std::string withconnecttimeout(std::string address)
{
    if (address.find("connect_timeout=") != std::string::npos)
        return address;
    return address + (address.find('?') == std::string::npos ? "?" : "&") + "connect_timeout="
        + std::to_string(connect_seconds);
}

// Columns are read by position, so their order here must match entrycolumns. The rank is not in
// the row: the callers set it.
hallentry readentry(const pqxx::row& row)
{
    return {
        .id = row[0].as<std::int64_t>(),
        .score = row[1].as<std::int32_t>(),
        .name = row[2].as<std::string>(),
        .stage = row[3].as<std::int32_t>(),
        .pulses = row[4].as<std::int64_t>(),
        .at = row[5].as<std::string>(),
    };
}

std::optional<hallentry> lookup(pqxx::transaction_base& work, const std::string& digest)
{
    const pqxx::result rows = work.exec_params(std::string(entrycolumns) + "WHERE digest = $1", digest);
    if (rows.empty())
        return std::nullopt;
    hallentry entry = readentry(rows[0]);
    // With scores 500, 300 and 300 under ids 1, 2 and 5, the entry of id 5 has one better and one
    // equal before it, so its rank is 3.
    entry.rank = work.exec_params1(std::string(rankquery), entry.score, entry.id)[0].as<std::int64_t>();
    return entry;
}

class pgstore final : public store {
public:
    explicit pgstore(std::string address)
        : m_address(withconnecttimeout(std::move(address)))
    {
        withconnection([](pqxx::connection& db) {
            pqxx::work work(db);
            // The lock lasts until the transaction ends, by commit or rollback. It is taken before
            // the version is read, so a second hall waits and then sees the version the first one
            // committed.
            work.exec_params("SELECT pg_advisory_xact_lock($1)", migration_lock);
            work.exec0("CREATE TABLE IF NOT EXISTS hall_schema (version INTEGER NOT NULL)");
            const pqxx::result version = work.exec("SELECT version FROM hall_schema");
            std::size_t step = version.empty() ? 0 : version[0][0].as<std::size_t>();
            if (version.empty())
                work.exec0("INSERT INTO hall_schema (version) VALUES (0)");
            // The version is the index of the next step: at 0 the loop runs migrations[0] and
            // stores 1, and the next start finds nothing to do. New steps therefore go at the end,
            // since an edited one would not reach a database that has taken it. Steps and version
            // commit together, so a failing step leaves neither behind.
            for (; step < migrations.size(); ++step) {
                work.exec0(std::string(migrations[step]));
                work.exec_params0("UPDATE hall_schema SET version = $1", static_cast<int>(step + 1));
            }
            work.commit();
            // withconnection holds the job's result in a variable, so a job cannot return void.
            return 0;
        });
    }

    std::pair<hallentry, bool> add(const newentry& entry) override
    {
        return withconnection([&](pqxx::connection& db) {
            pqxx::work work(db);
            // A digest already present inserts no row and leaves the first entry as it was. The
            // lookup then finds the old or the new entry alike, and affected_rows, 0 or 1, tells
            // the caller which it was.
            const pqxx::result made = work.exec_params(
                "INSERT INTO entries (digest, score, name, stage, pulses, at, run) VALUES ($1, $2, $3, $4, $5, $6, $7)"
                " ON CONFLICT (digest) DO NOTHING",
                entry.digest, entry.score, entry.name, entry.stage, entry.pulses, entry.at, entry.run);
            std::optional<hallentry> kept = lookup(work, entry.digest);
            work.commit();
            if (!kept)
                throw storegone("PostgreSQL lost an entry it had just taken");
            return std::pair { *kept, made.affected_rows() == 1 };
        });
    }

    std::optional<hallentry> find(const std::string& digest) override
    {
        return withconnection([&](pqxx::connection& db) {
            pqxx::read_transaction work(db);
            return lookup(work, digest);
        });
    }

    hallpage top(int count, std::int64_t offset) override
    {
        return withconnection([&](pqxx::connection& db) {
            pqxx::read_transaction work(db);
            hallpage page;
            page.total = work.exec1("SELECT count(*) FROM entries")[0].as<std::int64_t>();
            const pqxx::result rows = work.exec_params(
                std::string(entrycolumns) + "ORDER BY score DESC, id LIMIT $1 OFFSET $2", count, offset);
            for (const pqxx::row& row : rows) {
                page.entries.push_back(readentry(row));
                // The size is taken after the push, so it counts from 1: at offset 20 the first
                // entry gets rank 21. This agrees with rankquery only while both order by score,
                // then id.
                page.entries.back().rank = offset + static_cast<std::int64_t>(page.entries.size());
            }
            return page;
        });
    }

    std::optional<std::string> run(std::int64_t id) override
    {
        return withconnection([&](pqxx::connection& db) -> std::optional<std::string> {
            pqxx::read_transaction work(db);
            const pqxx::result rows = work.exec_params("SELECT run FROM entries WHERE id = $1", id);
            if (rows.empty())
                return std::nullopt;
            return rows[0][0].as<std::string>();
        });
    }

    void ping() override
    {
        withconnection([](pqxx::connection& db) {
            pqxx::nontransaction work(db);
            work.exec1("SELECT 1");
            return 0;
        });
    }

private:
    // Runs the work on a connection of the pool, made when none is free; a
    // connection that failed is dropped, and the failure becomes storegone.
    template <typename work>
    std::invoke_result_t<work&, pqxx::connection&> withconnection(work&& job)
    {
        // Declared before db and so released after it: the connection is back in the pool or
        // closed before a waiting request gets in. Idle and used connections together thus stay
        // within pool_size.
        const poolslot slot(m_slots);
        std::unique_ptr<pqxx::connection> db = take();
        try {
            if (!db)
                db = std::make_unique<pqxx::connection>(m_address);
            auto result = job(*db);
            give(std::move(db));
            return result;
        } catch (const pqxx::broken_connection& gone) {
            throw storegone(std::string("PostgreSQL does not answer: ") + firstline(gone.what()));
        } catch (const pqxx::sql_error& refused) {
            // The server refused a statement but the connection may still serve. The job's
            // transaction object is already gone by now, so the connection goes back with no work
            // open on it.
            give(std::move(db));
            throw storegone(std::string("PostgreSQL: ") + firstline(refused.what()));
        } catch (const pqxx::failure& failed) {
            // pqxx::failure is the base of the two types above, so it has to be caught last; here
            // the connection is dropped.
            throw storegone(std::string("PostgreSQL: ") + firstline(failed.what()));
        }
    }

    static std::string firstline(std::string_view text)
    {
        return std::string(text.substr(0, text.find('\n')));
    }

    std::unique_ptr<pqxx::connection> take()
    {
        std::lock_guard guard(m_lock);
        // Null tells withconnection to connect by itself, outside m_lock, so that a slow connect
        // does not hold up requests that can use an idle connection.
        if (m_idle.empty())
            return nullptr;
        std::unique_ptr<pqxx::connection> db = std::move(m_idle.back());
        m_idle.pop_back();
        return db;
    }

    void give(std::unique_ptr<pqxx::connection> db)
    {
        // A connection that closed during its job is destroyed here rather than handed to a later
        // request.
        if (!db || !db->is_open())
            return;
        std::lock_guard guard(m_lock);
        m_idle.push_back(std::move(db));
    }

    // One of the pool's connections, taken for as long as it lives.
    class poolslot final {
    public:
        explicit poolslot(std::counting_semaphore<pool_size>& slots)
            : m_slots(slots)
        {
            m_slots.acquire();
        }
        ~poolslot() { m_slots.release(); }
        poolslot(const poolslot&) = delete;
        poolslot& operator=(const poolslot&) = delete;

    private:
        std::counting_semaphore<pool_size>& m_slots;
    };

    std::string m_address;
    std::counting_semaphore<pool_size> m_slots { pool_size };
    std::mutex m_lock;
    std::vector<std::unique_ptr<pqxx::connection>> m_idle;
};

}

std::unique_ptr<store> openpostgres(const std::string& address)
{
    return std::make_unique<pgstore>(address);
}

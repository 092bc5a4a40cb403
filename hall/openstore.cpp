/*
 * Chooses the store by the database's prefix: the two PostgreSQL schemes go to openpostgres, any
 * other text to opensqlite.
 */
#include "hall/pgstore.h"
#include "hall/sqlitestore.h"
#include "hall/store.h"

#include <string_view>

namespace {

bool postgresaddress(std::string_view database)
{
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

}

std::unique_ptr<store> openstore(const std::string& database)
{
    if (postgresaddress(database))
        return openpostgres(database);
    return opensqlite(database);
}

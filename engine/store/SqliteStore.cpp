#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr const char* ProblemOpen = "cannot be opened or created";
constexpr const char* ProblemRead = "is damaged or is not a save file";
constexpr const char* ProblemReadOnly = "is read-only";
constexpr const char* ProblemSetUp = "cannot be prepared for saving";
constexpr const char* ProblemWrite = "can no longer be written";

// Statement text is fixed; keys and values only ever travel as bound parameters.
constexpr const char* SqlCheckReadable = "SELECT count(*) FROM sqlite_schema";
constexpr const char* SqlTableExists = "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'entries'";
constexpr const char* SqlJournal = "PRAGMA journal_mode = WAL";
constexpr const char* SqlSynchronous = "PRAGMA synchronous = FULL";
constexpr const char* SqlCreate =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* SqlLoad = "SELECT key, value FROM entries";
constexpr const char* SqlUpsert = "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)";
constexpr const char* SqlDelete = "DELETE FROM entries WHERE key = ?1";

int BindKey(sqlite3_stmt* statement, const std::string& key) {
    // The key outlives the step that reads it, so SQLite need not copy it.
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Runs a prepared write to completion and readies it for the next use.
int StepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

} // namespace

SqliteStore::SqliteStore(std::string filePath) : path(std::move(filePath)) { Open(); }

SqliteStore::~SqliteStore() { Close(); }

std::unique_ptr<SqliteStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

void SqliteStore::Open() {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Fail(ProblemOpen, rc);
        return;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    // Reading comes first: a file that is not a database is turned away before anything
    // could write to it, and the values are in hand before any write can fail.
    if (!Execute(SqlCheckReadable, ProblemRead)) return;
    bool hasTable = false;
    if (!TableExists(hasTable)) return;
    if (hasTable && !LoadValues()) return;
    if (sqlite3_db_readonly(db, "main") == 1) {
        Fail(ProblemReadOnly, SQLITE_READONLY);
        return;
    }

    if (!Execute(SqlJournal, ProblemSetUp)) return;
    if (!Execute(SqlSynchronous, ProblemSetUp)) return;
    if (!Execute(SqlCreate, ProblemSetUp)) return;
    if (!Prepare(SqlUpsert, upsertStatement)) return;
    if (!Prepare(SqlDelete, deleteStatement)) return;
}

bool SqliteStore::Prepare(const char* sql, sqlite3_stmt*& statement) {
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        Fail(ProblemSetUp, rc);
        return false;
    }
    return true;
}

bool SqliteStore::Execute(const char* sql, const char* problem) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        Fail(problem, rc);
        return false;
    }
    return true;
}

bool SqliteStore::TableExists(bool& exists) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, SqlTableExists, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    exists = rc == SQLITE_ROW;
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail(ProblemRead, rc);
        return false;
    }
    return true;
}

bool SqliteStore::LoadValues() {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, SqlLoad, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            int length = sqlite3_column_bytes(statement, 0);
            std::int64_t wide = sqlite3_column_int64(statement, 1);
            // Only this store writes the file, so values are always in range; a hand-edited
            // file is held to the nearest one rather than wrapped.
            int value = static_cast<int>(std::clamp<std::int64_t>(wide, INT_MIN, INT_MAX));
            values[std::string(text ? text : "", static_cast<size_t>(length))] = value;
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        Fail(ProblemRead, rc);
        return false;
    }
    return true;
}

void SqliteStore::Fail(const char* problem, int code) {
    std::string detail = (db && sqlite3_errcode(db) != SQLITE_OK) ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    Log::Error("Saved data file '" + path + "' " + problem + " (" + detail +
               "); progress is kept in memory for this run and the file is left as it is");
    Close();
}

void SqliteStore::Close() {
    sqlite3_finalize(upsertStatement);
    sqlite3_finalize(deleteStatement);
    upsertStatement = nullptr;
    deleteStatement = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

bool SqliteStore::HasKey(const std::string& key) const { return values.contains(key); }

void SqliteStore::WriteInt(const std::string& key, int value) {
    values[key] = value;
    if (!db) return;
    int rc = BindKey(upsertStatement, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsertStatement, 2, value);
    if (rc == SQLITE_OK) rc = StepOnce(upsertStatement);
    if (rc != SQLITE_DONE) Fail(ProblemWrite, rc);
}

void SqliteStore::DeleteKey(const std::string& key) {
    values.erase(key);
    if (!db) return;
    int rc = BindKey(deleteStatement, key);
    if (rc == SQLITE_OK) rc = StepOnce(deleteStatement);
    if (rc != SQLITE_DONE) Fail(ProblemWrite, rc);
}

void SqliteStore::Flush() {
    // A checkpoint that cannot run now (say the disk is busy) leaves the journal in place,
    // which is just as safe; there is nothing to report.
    if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

} // namespace Engine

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
constexpr const char* ProblemFull =
    "cannot be saved to: the disk is full or refuses writes; what it holds was read, but this run's progress cannot be saved";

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
// IMMEDIATE takes the write lock at once, so a batch never fails half-way for another reader.
constexpr const char* SqlExclusive = "PRAGMA locking_mode = EXCLUSIVE";
constexpr const char* SqlBegin = "BEGIN IMMEDIATE";
constexpr const char* SqlCommit = "COMMIT";
constexpr const char* SqlRollback = "ROLLBACK";

// The path as a file: URI; the characters a URI gives a meaning are escaped, so a folder
// named "a?b" stays a folder. An absolute path gets an empty authority in front, or a path
// that starts with "//" would have its first folder read as a host name.
std::string FileUri(const std::string& path) {
    std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* digits = "0123456789abcdef";
            uri += '%';
            uri += digits[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += digits[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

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

// Errors that say the disk would not take a write, not that the file is bad: reading a
// journaled database may need to create or grow its side files, which a full disk refuses.
bool IsDiskRefusal(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
}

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
    rc = ReadEverything();
    if (rc != SQLITE_OK) {
        if (IsDiskRefusal(rc) && ReadWithoutWriting()) {
            Fail(ProblemFull, rc);
        } else {
            Fail(ProblemRead, rc);
        }
        return;
    }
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

int SqliteStore::ReadEverything() {
    int rc = ExecuteCode(SqlCheckReadable);
    if (rc != SQLITE_OK) return rc;
    bool hasTable = false;
    rc = TableExists(hasTable);
    if (rc != SQLITE_OK || !hasTable) return rc;
    return LoadValues();
}

// The fallback for a disk that takes no writes: a second look at the file that writes
// nothing. In exclusive locking mode the journal's index is kept in memory, so the journal
// (the writes since the last checkpoint) is read without the shared-memory file that a full
// disk cannot grow; the lock that mode takes needs a handle open for writing, and closing
// without a checkpoint keeps that handle from writing anything. Failing that, the main file
// alone, taken as it stands (immutable): every value up to the last checkpoint.
bool SqliteStore::ReadWithoutWriting() {
    Close();
    const struct {
        const char* suffix;
        int flags;
    } attempts[] = {{"", SQLITE_OPEN_READWRITE}, {"?immutable=1", SQLITE_OPEN_READONLY}};
    for (const auto& attempt : attempts) {
        const std::string uri = FileUri(path) + attempt.suffix;
        sqlite3* reader = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &reader, attempt.flags | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_db_config(reader, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (rc == SQLITE_OK) {
            db = reader;
            values.clear();
            rc = ExecuteCode(SqlExclusive);
            if (rc == SQLITE_OK) rc = ReadEverything();
            db = nullptr;
        }
        sqlite3_close_v2(reader);
        if (rc == SQLITE_OK) return true;
    }
    values.clear();
    return false;
}

bool SqliteStore::Prepare(const char* sql, sqlite3_stmt*& statement) {
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        Fail(ProblemSetUp, rc);
        return false;
    }
    return true;
}

int SqliteStore::ExecuteCode(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteStore::Execute(const char* sql, const char* problem) {
    const int rc = ExecuteCode(sql);
    if (rc != SQLITE_OK) {
        Fail(problem, rc);
        return false;
    }
    return true;
}

int SqliteStore::TableExists(bool& exists) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, SqlTableExists, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    exists = rc == SQLITE_ROW;
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::LoadValues() {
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
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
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

bool SqliteStore::WriteInts(const std::vector<Entry>& entries) {
    if (!db) return false;
    int rc = sqlite3_exec(db, SqlBegin, nullptr, nullptr, nullptr);
    for (auto entry = entries.begin(); rc == SQLITE_OK && entry != entries.end(); ++entry) {
        rc = BindKey(upsertStatement, entry->key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsertStatement, 2, entry->value);
        if (rc == SQLITE_OK) rc = StepOnce(upsertStatement);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, SqlCommit, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A failed commit may have ended the transaction already; then this is a no-op.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, SqlRollback, nullptr, nullptr, nullptr);
        Fail(ProblemWrite, rc);
        return false;
    }
    for (const Entry& entry : entries) values[entry.key] = entry.value;
    return true;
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

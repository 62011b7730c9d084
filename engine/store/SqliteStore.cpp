#include "engine/store/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr const char* ProblemOpen = "cannot be opened or created";
constexpr const char* ProblemRead = "is damaged or is not a save file";
constexpr const char* ProblemBusy = "is in use by another program and could not be read";
constexpr const char* ProblemReadOnly = "is read-only";
constexpr const char* ProblemSetUp = "cannot be prepared for saving";
constexpr const char* ProblemWrite = "can no longer be written";
constexpr const char* ProblemFull =
    "cannot be saved to: the disk is full or refuses writes; what it holds was read, but this run's progress cannot be saved";

// Statement text is fixed; keys and values only ever travel as bound parameters. The schema
// table goes by its old name, which every SQLite knows: on one that did not know the statement,
// a failing read would count as a damaged file and set every save aside.
constexpr const char* SqlCheckReadable = "SELECT count(*) FROM sqlite_master";
constexpr const char* SqlTableExists = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'entries'";
constexpr const char* SqlJournal = "PRAGMA journal_mode = WAL";
constexpr const char* SqlSynchronous = "PRAGMA synchronous = FULL";
constexpr const char* SqlCreate =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* SqlLoad = "SELECT key, value FROM entries";
constexpr const char* SqlQuickCheck = "PRAGMA quick_check(1)";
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

// A file that holds something other than a save: not a database, a malformed one, or one
// whose tables are not this store's (the fixed statements that read it fail to compile).
// Busy, locked, read-only and full are left out: the file may be perfectly good.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The side files SQLite may keep beside a database. A journal with something in it belongs
// with its database (and left beside a fresh file it would be played into it); the journal's
// index (-shm) and an empty journal hold nothing and are rebuilt by whoever opens the file.
constexpr const char* JournalSuffixes[] = {"-wal", "-journal"};
constexpr const char* SideSuffixes[] = {"-wal", "-journal", "-shm"};

// "YYYYMMDD-HHMMSS" in UTC, so names sort by time whatever the device's zone.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Moves one file to a name that must not exist yet; false with the reason in `why`. A hard
// link never replaces anything; where the file system has none, a rename after a look.
bool MoveWithoutReplacing(const std::string& from, const std::string& to, std::string& why) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        why = std::strerror(errno);
        ::unlink(to.c_str());
        return false;
    }
    if (errno == EEXIST || errno == ENOENT || errno == EACCES || errno == EROFS || errno == ENOSPC) {
        why = std::strerror(errno);
        return false;
    }
    struct stat existing{};
    if (::lstat(to.c_str(), &existing) == 0) {
        why = std::strerror(EEXIST);
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    why = std::strerror(errno);
    return false;
}

bool Exists(const std::string& file) {
    struct stat info{};
    return ::lstat(file.c_str(), &info) == 0;
}

bool HasBytes(const std::string& file) {
    struct stat info{};
    return ::lstat(file.c_str(), &info) == 0 && info.st_size > 0;
}

// A name beside `path` that says what the file is and when it was set aside, and that no
// earlier one has taken (with its side files' names free too).
std::string AsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + Stamp();
    std::string name = base;
    // Past the last number the move itself refuses a name that is taken.
    for (int n = 2; n <= 1000; ++n) {
        bool taken = Exists(name);
        for (const char* suffix : SideSuffixes) taken = taken || Exists(name + suffix);
        if (!taken) break;
        name = base + "-" + std::to_string(n);
    }
    return name;
}

} // namespace

SqliteStore::SqliteStore(std::string filePath) : path(std::move(filePath)) { Open(); }

SqliteStore::~SqliteStore() { Close(); }

std::unique_ptr<SqliteStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

namespace {

// Text for a log line: control characters and quotes escaped, cut after a few dozen characters.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (out.size() >= 40) return out + "...";
        if (c < 0x20 || c == 0x7f || c == '\'' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// What the current row's value is when it is not a 32-bit whole number; empty when it is.
std::string WrongValue(sqlite3_stmt* statement) {
    switch (sqlite3_column_type(statement, 1)) {
    case SQLITE_INTEGER: {
        const std::int64_t wide = sqlite3_column_int64(statement, 1);
        return wide < INT_MIN || wide > INT_MAX ? std::to_string(wide) : std::string();
    }
    case SQLITE_FLOAT: {
        char number[40];
        std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(statement, 1));
        return number;
    }
    case SQLITE_TEXT: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        return "the text '" +
               Printable(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 1)))) + "'";
    }
    case SQLITE_BLOB:
        return "a blob of " + std::to_string(sqlite3_column_bytes(statement, 1)) + " bytes";
    default:
        return "empty (NULL)";
    }
}

} // namespace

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
        } else if (IsBusy(rc)) {
            Fail(ProblemBusy, rc);
        } else if (IsDamage(rc) && !IsFresh) {
            StartAfresh(Detail(rc), false);
        } else {
            Fail(ProblemRead, rc);
        }
        return;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        Fail(ProblemReadOnly, SQLITE_READONLY);
        return;
    }
    // The values can read well from a file whose other pages are damaged (its free pages, say,
    // where the first write to need one would fail, in this run and every run after it).
    std::string finding;
    if (!IsFresh && !CheckStructure(finding)) {
        StartAfresh(finding, true);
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
            std::string key(text ? text : "", static_cast<size_t>(length));
            // Only this store writes the file, so a value is always a 32-bit whole number; one
            // that is not (a hand-edited or foreign file) reads as absent, that is as the
            // caller's default, rather than as whatever a conversion would make of it.
            const std::string wrong = WrongValue(statement);
            if (!wrong.empty()) {
                Log::Error("Saved data file '" + path + "': the value of key '" + Printable(key) + "' is " + wrong +
                           ", not a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) +
                           "; it reads as never saved until it is written again");
                continue;
            }
            values[std::move(key)] = static_cast<int>(sqlite3_column_int64(statement, 1));
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteStore::CheckStructure(std::string& finding) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, SqlQuickCheck, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        finding = text ? text : "";
    } else if (IsDamage(rc)) {
        finding = Detail(rc);
    }
    sqlite3_finalize(statement);
    // A check that cannot run for another reason (a busy or failing disk) says nothing of damage.
    return rc == SQLITE_ROW ? finding == "ok" : !IsDamage(rc);
}

std::string SqliteStore::Detail(int code) const {
    return (db && sqlite3_errcode(db) != SQLITE_OK) ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

void SqliteStore::Fail(const char* problem, int code) {
    Log::Error("Saved data file '" + path + "' " + problem + " (" + Detail(code) +
               "); progress is kept in memory for this run and the file is left as it is");
    CloseWithoutWriting();
}

// The last handle to close would otherwise fold the journal into the main file and delete the
// journal: a write into a file that failed, and the loss of the journal of a damaged one.
void SqliteStore::CloseWithoutWriting() {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
}

// Left in place, a damaged file would turn every later run into one that saves nothing. It is
// kept beside the new one for support, byte for byte, with its journal. The new file starts
// empty, as a first launch does, or, when every value was read and only other pages are bad,
// with those values. If the file cannot be moved, the store keeps to memory and the file stays
// where it is, so nothing is lost either way.
void SqliteStore::StartAfresh(const std::string& detail, bool isCarryingValues) {
    struct stat judged{};
    const bool isKnown = ::stat(path.c_str(), &judged) == 0;
    std::string why = isKnown ? "" : std::strerror(errno);
    CloseWithoutWriting();
    if (!isCarryingValues) values.clear();

    // The file must still be the one found damaged: another window of the game may have set it
    // aside and started afresh in the meantime, and that new file is good.
    struct stat now{};
    if (isKnown && (::stat(path.c_str(), &now) != 0 || !SameFile(now, judged))) {
        values.clear();
        IsFresh = true;
        Open();
        return;
    }
    const std::string aside = AsideName(path);
    std::vector<std::pair<std::string, std::string>> moved;
    bool isMoved = isKnown;
    for (const char* suffix : JournalSuffixes) {
        if (!isMoved || !HasBytes(path + suffix)) continue;
        isMoved = MoveWithoutReplacing(path + suffix, aside + suffix, why);
        if (isMoved) moved.emplace_back(path + suffix, aside + suffix);
    }
    if (isMoved) isMoved = MoveWithoutReplacing(path, aside, why);
    if (!isMoved) {
        std::string ignored;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) MoveWithoutReplacing(it->second, it->first, ignored);
        Log::Error("Saved data file '" + path + "' " + ProblemRead + " (" + detail + ") and could not be set aside (" +
                   why + "); progress is kept in memory for this run and the file is left as it is");
        return;
    }
    for (const char* suffix : SideSuffixes) {
        if (!HasBytes(path + suffix) || std::string(suffix) == "-shm") ::unlink((path + suffix).c_str());
    }
    const std::string carried =
        isCarryingValues ? " with the " + std::to_string(values.size()) + " values it still gave" : "";
    Log::Error("Saved data file '" + path + "' " + ProblemRead + " (" + detail + "); it is kept as '" + aside +
               "' and a new save file is started in its place" + carried + ", so progress from now on is saved");
    IsFresh = true;
    std::vector<Entry> kept;
    for (const auto& [key, value] : values) kept.push_back({key, value});
    Open();
    if (!kept.empty() && CanSave()) SqliteStore::WriteInts(kept);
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

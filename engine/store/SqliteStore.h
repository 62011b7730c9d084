#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// A store kept in an SQLite database file. Every SetInt is on disk when it returns, so a crash
// or a killed process loses nothing that was written.
//
// The store never gives up on the player: if the file cannot be opened or created, is busy or
// read-only, or stops accepting writes, it logs one error line naming the file and the problem
// and carries on in memory, with the values it had read so far. The file itself is left as it
// was, so nothing saved before is lost.
//
// A file that is damaged or is not a save file is moved aside, with its journal files, to
// "<path>.damaged-YYYYMMDD-HHMMSS" (UTC; "-2", "-3" … after it when that name is taken), and
// a new store is started at the path, so the run and the runs after it save again; one error
// line names both files. The new store is empty, or, when the values all read and only other
// pages of the file are bad, holds those values. Should the move fail, it is kept to memory as
// above.
//
// A value that is not a 32-bit whole number (a hand-edited file) reads as absent, with one line
// naming its key and what was there.
class SqliteStore : public KeyValueStore {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // Folds the write-ahead journal into the main file; each write is already durable.
    void Flush() override;

    const std::string& Path() const { return path; }
    // False once the store has fallen back to memory.
    bool IsFileBacked() const { return db != nullptr; }
    bool CanSave() const override { return db != nullptr; }

protected:
    void WriteInt(const std::string& key, int value) override;
    // One transaction: on any failure it is rolled back, the store falls back to memory as
    // for a single write, and no value changes.
    bool WriteInts(const std::vector<Entry>& entries) override;

private:
    void Open();
    // Reads every value; SQLITE_OK or the first error code.
    int ReadEverything();
    bool ReadWithoutWriting();
    int ExecuteCode(const char* sql);
    bool Execute(const char* sql, const char* problem);
    int TableExists(bool& exists);
    int LoadValues();
    bool Prepare(const char* sql, sqlite3_stmt*& statement);
    // Logs the problem once, closes the file and leaves the store in memory.
    void Fail(const char* problem, int code);
    // False, with what was found, when the file's pages do not check out.
    bool CheckStructure(std::string& finding);
    // Sets a damaged file aside and opens a new one in its place (see the class comment),
    // holding the values read so far when isCarryingValues.
    void StartAfresh(const std::string& detail, bool isCarryingValues);
    std::string Detail(int code) const;
    void Close();
    void CloseWithoutWriting();

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    // Set once a damaged file has been set aside: the next one is not moved again.
    bool IsFresh = false;
    // Every value, read at open and kept up to date, so reads never touch the file and keep
    // working after a failure.
    std::unordered_map<std::string, int> values;
};

// Opens (or creates) the store at path; always returns a usable store (see SqliteStore).
std::unique_ptr<SqliteStore> OpenSqliteStore(const std::string& path);

} // namespace Engine

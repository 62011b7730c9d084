// The browser build's SqliteStore: SQLite is not built for wasm (the page keeps its saved values
// in local storage, WebStore), so a store asked for a database file says so once and keeps its
// values in memory, as the desktop's does when its file cannot be opened. Built into the engine
// library in place of engine/store/SqliteStore.cpp by cmake/WebSite.cmake, for the suites and
// the scenario runner under node.
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

namespace Engine {

SqliteStore::SqliteStore(std::string path) : path(std::move(path)) { Open(); }

SqliteStore::~SqliteStore() = default;

void SqliteStore::Open() {
    Log::Error("saved values: " + path + ": this build has no SQLite; progress is kept for this run only");
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

bool SqliteStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void SqliteStore::DeleteKey(const std::string& key) { values.erase(key); }

void SqliteStore::Flush() {}

void SqliteStore::WriteInt(const std::string& key, int value) { values[key] = value; }

// Not reached: with no file, CanSave is false and SetInts keeps a batch in memory, as it keeps
// single values.
bool SqliteStore::WriteInts(const std::vector<Entry>&) { return false; }

std::unique_ptr<SqliteStore> OpenSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

} // namespace Engine

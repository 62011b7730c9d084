#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed with everything in it.
struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device seed;
        path = fs::temp_directory_path() /
               ("sortwell-store-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Keys are outside input: they must travel as data, never as statement text.
const std::vector<std::string>& AwkwardKeys() {
    static const std::vector<std::string> keys{
        "'",
        "\"",
        "'; DROP TABLE entries; --",
        "x' OR '1'='1",
        "?1",
        "%_*[]",
        "key with spaces",
        "",
        "ünïcödé 色",
        std::string("nul\0inside", 10),
        "LEVEL",
        "level", // keys are case-sensitive
    };
    return keys;
}

// Runs fn in a child process and returns its exit status; the child never returns to the test.
int InChild(const std::function<int()>& fn) {
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) ::_exit(fn());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// --- behaviour every store shares ---

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

void PrintTo(const StoreKind& c, std::ostream* os) { *os << c.name; }

class EveryStore : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir dir;
    std::unique_ptr<KeyValueStore> store = GetParam().make(dir);
};

TEST_P(EveryStore, ReadsGiveTheDefaultAndWriteNothing) {
    EXPECT_EQ(store->GetInt("COINS", -1), -1);
    EXPECT_EQ(store->GetInt("COINS"), 0);
    EXPECT_FALSE(store->HasKey("COINS"));
    store->SetInt("COINS", 10);
    EXPECT_EQ(store->GetInt("COINS", -1), 10);
    EXPECT_TRUE(store->HasKey("COINS"));
    store->SetInt("COINS", 7);
    EXPECT_EQ(store->GetInt("COINS", -1), 7);
    store->DeleteKey("COINS");
    EXPECT_FALSE(store->HasKey("COINS"));
    EXPECT_EQ(store->GetInt("COINS", -1), -1);
    store->DeleteKey("never set");
}

TEST_P(EveryStore, KeepsExtremeValuesAndAwkwardKeysApart) {
    int i = 0;
    for (auto& key : AwkwardKeys()) store->SetInt(key, 100 + i++);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    i = 0;
    for (auto& key : AwkwardKeys()) EXPECT_EQ(store->GetInt(key, -1), 100 + i++) << "key [" << key << "]";
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_P(EveryStore, EveryWriteIsAnnounced) {
    std::vector<std::pair<std::string, int>> writes;
    store->onWrite.Add([&](const std::string& key, int value) { writes.emplace_back(key, value); });
    store->SetInt("SOUNDS", 0);
    store->SetInt("SOUNDS", 0); // the same value again still counts as a save
    (void)store->GetInt("MUSICS", 1);
    store->DeleteKey("SOUNDS");
    EXPECT_EQ(writes, (std::vector<std::pair<std::string, int>>{{"SOUNDS", 0}, {"SOUNDS", 0}}));
}

TEST_P(EveryStore, ABatchWritesEveryValueAndAnnouncesEach) {
    std::vector<std::pair<std::string, int>> writes;
    store->SetInt("COINS", 10);
    store->onWrite.Add([&](const std::string& key, int value) { writes.emplace_back(key, value); });
    ASSERT_TRUE(store->CanSave());
    EXPECT_TRUE(store->SetInts({{"COINS", 0}, {"ITEMUNLOCKED3", 1}, {"COINS", -5}}));
    EXPECT_EQ(store->GetInt("COINS", -1), -5) << "a key written twice keeps the later value";
    EXPECT_EQ(store->GetInt("ITEMUNLOCKED3", 0), 1);
    EXPECT_EQ(writes, (std::vector<std::pair<std::string, int>>{{"COINS", 0}, {"ITEMUNLOCKED3", 1}, {"COINS", -5}}));
    EXPECT_TRUE(store->SetInts({}));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStore,
    ::testing::Values(StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
                      StoreKind{"Sqlite", [](const TempDir& d) { return OpenSqliteStore(d.File("save.db")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the file store ---

TEST(SqliteStore, ValuesAndDeletionsSurviveReopening) {
    TempDir dir;
    std::string file = dir.File("save.db");
    LogCapture log;
    {
        auto store = OpenSqliteStore(file);
        EXPECT_TRUE(store->IsFileBacked());
        int i = 0;
        for (auto& key : AwkwardKeys()) store->SetInt(key, i++);
        store->SetInt("LEVEL", 7);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->Flush();
    }
    auto store = OpenSqliteStore(file);
    int i = 0;
    for (auto& key : AwkwardKeys()) {
        int expected = key == "LEVEL" ? 7 : i;
        EXPECT_EQ(store->GetInt(key, -1), expected) << "key [" << key << "]";
        ++i;
    }
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SqliteStore, EveryWriteSurvivesAProcessThatDiesWithoutClosing) {
    TempDir dir;
    std::string file = dir.File("save.db");
    int status = InChild([&] {
        SqliteStore store(file); // never closed: _exit skips every destructor
        store.SetInt("COINS", 10);
        store.SetInt("LEVEL", 3);
        store.SetInt("COINS", 25);
        store.SetInt("First", 1);
        store.DeleteKey("First");
        ::_exit(store.IsFileBacked() ? 0 : 1);
        return 1;
    });
    ASSERT_EQ(status, 0);

    LogCapture log;
    SqliteStore store(file);
    EXPECT_TRUE(store.IsFileBacked());
    EXPECT_EQ(store.GetInt("COINS", -1), 25);
    EXPECT_EQ(store.GetInt("LEVEL", 0), 3);
    EXPECT_FALSE(store.HasKey("First"));
    EXPECT_TRUE(log.Lines().empty());
}

// Runs statements on a database file directly, as a hand edit or another program would.
void RunSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The files in dir whose names start with `prefix`, sorted.
std::vector<std::string> FilesStartingWith(const TempDir& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A save with enough values that its table spans many pages, so cutting the file short loses
// pages the table needs.
std::string ASaveOfManyPages(const TempDir& dir) {
    const std::string file = dir.File("whole.db");
    {
        SqliteStore store(file);
        std::vector<KeyValueStore::Entry> entries;
        for (int i = 0; i < 3000; ++i) entries.push_back({"ITEMUNLOCKED" + std::to_string(i), i});
        EXPECT_TRUE(store.SetInts(entries));
        store.Flush();
    }
    return ReadBytes(file);
}

TEST(SqliteStore, ADamagedFileIsSetAsideByteForByteAndANewStoreSavesInItsPlace) {
    std::string noise(4096, '\0');
    std::mt19937 random(7);
    for (char& c : noise) c = static_cast<char>(random());
    TempDir scratch;
    const std::string whole = ASaveOfManyPages(scratch);
    struct Case {
        const char* name;
        std::string bytes;
        const char* sql = nullptr; // or a database made by these statements
    };
    std::vector<Case> cases{
        {"a short text file", "this is not a save\n"},
        {"random bytes", noise},
        {"a database header over garbage", std::string("SQLite format 3\0", 16) + noise},
        {"a database cut short", whole.substr(0, whole.size() / 3)},
        {"a database whose entries table has other columns", "",
         "CREATE TABLE entries (name TEXT, amount INTEGER); INSERT INTO entries VALUES ('LEVEL', 3)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File("prefs.sqlite");
        if (c.sql) RunSql(file, c.sql);
        else WriteBytes(file, c.bytes);
        const std::string original = ReadBytes(file);

        LogCapture log;
        {
            auto store = OpenSqliteStore(file);
            EXPECT_TRUE(store->CanSave());
            EXPECT_FALSE(store->HasKey("LEVEL")) << "a new store starts as a first launch does";
            store->SetInt("COINS", 12);
        }
        const auto aside = FilesStartingWith(dir, "prefs.sqlite.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(prefs\.sqlite\.damaged-\d{8}-\d{6})"))) << aside[0];
        EXPECT_TRUE(ReadBytes(dir.File(aside[0])) == original) << "the aside file is the damaged one, byte for byte";
        EXPECT_EQ(FilesStartingWith(dir, "prefs.sqlite"), (std::vector<std::string>{"prefs.sqlite", aside[0]}));
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find("'" + file + "' is damaged or is not a save file"), std::string::npos) << line;
        EXPECT_NE(line.find("'" + dir.File(aside[0]) + "'"), std::string::npos) << line;

        // The runs after this one find a good file and keep what this one saved.
        log.Clear();
        auto store = OpenSqliteStore(file);
        EXPECT_EQ(store->GetInt("COINS", -1), 12);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(SqliteStore, AFileDamagedOnlyOutsideTheValuesIsSetAsideAndTheValuesCarriedOver) {
    TempDir dir;
    const std::string file = dir.File("prefs.sqlite");
    {
        SqliteStore store(file);
        store.SetInts({{"LEVEL", 7}, {"COINS", 30}});
    }
    // Pages the values do not live on, then one of them overwritten: every value still reads,
    // but the file is damaged (were it its free pages, the first write to need one would fail,
    // in that run and every run after it).
    RunSql(file, "CREATE TABLE other (payload BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 100) INSERT INTO other SELECT randomblob(1000) FROM n; PRAGMA wal_checkpoint(TRUNCATE)");
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 12u * 4096);
    std::fill(bytes.begin() + 10 * 4096, bytes.begin() + 11 * 4096, '\xff');
    WriteBytes(file, bytes);

    LogCapture log;
    {
        auto store = OpenSqliteStore(file);
        EXPECT_TRUE(store->CanSave());
        EXPECT_EQ(store->GetInt("LEVEL", 0), 7);
        store->SetInt("First", 1);
    }
    const auto aside = FilesStartingWith(dir, "prefs.sqlite.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(dir.File(aside[0])) == bytes);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("with the 2 values it still gave"), std::string::npos) << log.Lines()[0].text;
    log.Clear();
    auto store = OpenSqliteStore(file);
    EXPECT_EQ(store->GetInt("LEVEL", 0), 7);
    EXPECT_EQ(store->GetInt("COINS", -1), 30);
    EXPECT_EQ(store->GetInt("First", 0), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SqliteStore, AnEmptyFileIsANewStoreAndNothingIsSetAside) {
    TempDir dir;
    const std::string file = dir.File("prefs.sqlite");
    WriteBytes(file, "");
    LogCapture log;
    {
        auto store = OpenSqliteStore(file);
        EXPECT_TRUE(store->CanSave());
        store->SetInt("LEVEL", 2);
    }
    EXPECT_EQ(OpenSqliteStore(file)->GetInt("LEVEL", 0), 2);
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.sqlite.damaged").empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SqliteStore, EachDamagedFileKeepsItsOwnAsideFile) {
    TempDir dir;
    const std::string file = dir.File("p.db");
    std::vector<std::string> contents{"first damaged file", "second damaged file", "third damaged file"};
    LogCapture log;
    for (const std::string& bytes : contents) {
        WriteBytes(file, bytes);
        EXPECT_TRUE(OpenSqliteStore(file)->CanSave());
    }
    std::vector<std::string> kept;
    for (const std::string& name : FilesStartingWith(dir, "p.db.damaged-")) kept.push_back(ReadBytes(dir.File(name)));
    std::sort(kept.begin(), kept.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(kept, contents) << "within one second the names go on with -2, -3";
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(SqliteStore, ADamagedFileIsSetAsideTogetherWithItsJournalFiles) {
    TempDir dir;
    const std::string file = dir.File("prefs.sqlite");
    WriteBytes(file, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
    WriteBytes(file + "-wal", "what a journal of that file held");
    WriteBytes(file + "-shm", "its index");
    LogCapture log;
    {
        auto store = OpenSqliteStore(file);
        EXPECT_TRUE(store->CanSave());
        store->SetInt("First", 1);
    }
    // The journal's index is rebuilt from the journal, so it is not kept.
    const auto aside = FilesStartingWith(dir, "prefs.sqlite.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(aside[1], aside[0] + "-wal");
    EXPECT_EQ(ReadBytes(dir.File(aside[1])), "what a journal of that file held");
    EXPECT_EQ(FilesStartingWith(dir, "prefs.sqlite"), (std::vector<std::string>{"prefs.sqlite", aside[0], aside[1]}));
    EXPECT_EQ(OpenSqliteStore(file)->GetInt("First", 0), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SqliteStore, ADamagedFileThatCannotBeSetAsideIsLeftAsItIsAndTheRunGoesOnInMemory) {
    TempDir dir;
    // Runs as root in CI, so permissions cannot stop the move; a name at the file system's
    // length limit leaves no room for the aside name.
    const std::string file = dir.File(std::string(250, 'p'));
    WriteBytes(file, "not a save");
    LogCapture log;
    {
        auto store = OpenSqliteStore(file);
        EXPECT_FALSE(store->CanSave());
        store->SetInt("COINS", 12);
        EXPECT_EQ(store->GetInt("COINS", -1), 12);
    }
    EXPECT_EQ(ReadBytes(file), "not a save");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("'" + file + "' is damaged or is not a save file"), std::string::npos) << line;
    EXPECT_NE(line.find("could not be set aside"), std::string::npos) << line;
    EXPECT_NE(line.find("the file is left as it is"), std::string::npos) << line;
}

TEST(SqliteStore, ADatabaseBusyInAnotherProgramIsNotTakenForDamage) {
    TempDir dir;
    const std::string file = dir.File("prefs.sqlite");
    RunSql(file, "PRAGMA journal_mode = DELETE; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value INTEGER "
                 "NOT NULL) WITHOUT ROWID; INSERT INTO entries VALUES ('LEVEL', 6)");
    const std::string original = ReadBytes(file);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    {
        auto store = OpenSqliteStore(file);
        EXPECT_FALSE(store->CanSave());
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("in use by another program"), std::string::npos) << log.Lines()[0].text;
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.sqlite.damaged").empty());
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(OpenSqliteStore(file)->GetInt("LEVEL", 0), 6);
}

TEST(SqliteStore, AValueThatIsNotAWholeNumberReadsAsTheDefaultAndIsNamedOnce) {
    TempDir dir;
    const std::string file = dir.File("prefs.sqlite");
    { SqliteStore store(file); store.SetInt("First", 1); }
    RunSql(file, "INSERT OR REPLACE INTO entries VALUES ('LEVEL', 'abc'), ('COINS', 5000000000), "
                 "('SOUNDS', 1.5), ('MUSICS', x'0001'), ('LEVELHp', -2147483649), ('VIBRATION', '0')");
    struct Case {
        const char* key;
        int fallback;
        const char* what; // in the line; null when the value is good
        int value = 0;
    };
    const std::vector<Case> cases{
        {"LEVEL", 0, "is the text 'abc'"},
        {"COINS", -1, "is 5000000000"},
        {"SOUNDS", 1, "is 1.5"},
        {"MUSICS", 1, "is a blob of 2 bytes"},
        {"LEVELHp", 0, "is -2147483649"},
        {"VIBRATION", 1, nullptr, 0}, // a number written as text is still that number
        {"First", 0, nullptr, 1},
    };
    LogCapture log;
    SqliteStore store(file);
    EXPECT_TRUE(store.CanSave());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string named = "key '" + std::string(c.key) + "'";
        if (!c.what) {
            EXPECT_EQ(store.GetInt(c.key, c.fallback), c.value);
            EXPECT_EQ(log.Count(named), 0);
            continue;
        }
        EXPECT_EQ(store.GetInt(c.key, c.fallback), c.fallback);
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_EQ(log.Count(named), 1);
        EXPECT_TRUE(log.Contains(named + " " + c.what)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    EXPECT_TRUE(log.Contains("'" + file + "'"));
    EXPECT_EQ(log.Lines().size(), 5u);
    // Saving the key puts a good value in its place, and the line is not said again.
    store.SetInt("LEVEL", 3);
    log.Clear();
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("LEVEL", 0), 3);
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(SqliteStore, AnUnopenableLocationIsReportedOnceAndTheStoreRunsInMemory) {
    TempDir dir;
    // Runs as root in CI, so permissions cannot block a write; a regular file standing where
    // a directory should be does.
    std::string blocker = dir.File("blocker");
    WriteBytes(blocker, "in the way");
    for (std::string file : {blocker + "/save.db", dir.path.string()}) {
        SCOPED_TRACE(file);
        LogCapture log;
        auto store = OpenSqliteStore(file);
        EXPECT_FALSE(store->IsFileBacked());
        store->SetInt("VIBRATION", 0);
        EXPECT_EQ(store->GetInt("VIBRATION", 1), 0);
        EXPECT_TRUE(store->SetInts({{"COINS", 0}, {"ITEMUNLOCKED1", 1}}));
        EXPECT_EQ(store->GetInt("ITEMUNLOCKED1", 0), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("'" + file + "'"), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("cannot be opened"), std::string::npos) << log.Lines()[0].text;
    }
    EXPECT_EQ(ReadBytes(blocker), "in the way");
}

TEST(SqliteStore, AFileThatStopsTakingWritesKeepsWhatWasSavedAndGoesOnInMemory) {
    TempDir dir;
    std::string file = dir.File("save.db");
    {
        SqliteStore store(file);
        store.SetInt("COINS", 10);
        store.SetInt("LEVEL", 4);
    }
    // In a child, since the file size limit is process-wide: with it at zero, the disk
    // refuses every write, as a full or failing one would.
    int status = InChild([&] {
        LogCapture log;
        SqliteStore store(file);
        if (!store.IsFileBacked() || !log.Lines().empty()) return 10;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return 11;
        store.SetInt("COINS", 99);
        if (store.IsFileBacked()) return 12;
        if (log.Lines().size() != 1 || log.Lines()[0].level != LogLevel::Error) return 13;
        const std::string& line = log.Lines()[0].text;
        if (line.find(file) == std::string::npos || line.find("can no longer be written") == std::string::npos)
            return 14;
        store.SetInt("LEVEL", 5);
        store.DeleteKey("COINS");
        store.SetInt("COINS", 98);
        if (log.Lines().size() != 1) return 15;
        if (store.GetInt("COINS", -1) != 98 || store.GetInt("LEVEL", 0) != 5) return 16;
        return 0;
    });
    ASSERT_EQ(status, 0);

    LogCapture log;
    SqliteStore store(file);
    EXPECT_TRUE(store.IsFileBacked());
    EXPECT_EQ(store.GetInt("COINS", -1), 10);
    EXPECT_EQ(store.GetInt("LEVEL", 0), 4);
    EXPECT_TRUE(log.Lines().empty());
}

// The disk is full for the rest of the child: the file size limit is process-wide, and at zero
// every write that would grow a file fails, as it does on a full disk.
void FillTheDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
}

// Every file of the store (the database and its journals) with its size and a digest of its
// bytes; empty files are left out, as a reader may create empty side files.
std::vector<std::string> FilesOf(const TempDir& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        const std::string bytes = ReadBytes(entry.path().string());
        // The -shm file is the journal's index, rebuilt from the journal by whoever opens it.
        if (bytes.empty() || entry.path().string().ends_with("-shm")) continue;
        files.push_back(entry.path().filename().string() + " " + std::to_string(bytes.size()) + " bytes, digest " +
                        std::to_string(std::hash<std::string>{}(bytes)));
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(SqliteStore, ABatchOnAFullDiskChangesNothingAndTheStoreGoesOnInMemory) {
    TempDir dir;
    std::string file = dir.File("save.db");
    {
        SqliteStore store(file);
        store.SetInts({{"COINS", 10}, {"LEVELHp", 2}});
    }
    int status = InChild([&] {
        LogCapture log;
        SqliteStore store(file);
        if (!store.CanSave()) return 10;
        FillTheDisk();
        // A batch large enough that it cannot sit in the page cache until commit.
        std::vector<KeyValueStore::Entry> entries{{"COINS", 0}, {"LEVELHp", 3}};
        for (int i = 0; i < 2000; ++i) entries.push_back({"filler" + std::to_string(i), i});
        if (store.SetInts(entries)) return 11;
        if (store.GetInt("COINS", -1) != 10 || store.GetInt("LEVELHp", 0) != 2 || store.HasKey("filler0")) return 12;
        if (store.CanSave() || log.Lines().size() != 1) return 13;
        if (log.Lines()[0].text.find("can no longer be written") == std::string::npos) return 14;
        // From now on the store keeps to memory, as its line said: a batch lasts for the run,
        // without another line, and never reaches the file.
        if (!store.SetInts({{"COINS", 1}, {"LEVELHp", 4}}) || store.GetInt("COINS", -1) != 1 ||
            store.GetInt("LEVELHp", 0) != 4 || log.Lines().size() != 1)
            return 15;
        return 0;
    });
    ASSERT_EQ(status, 0);
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("COINS", -1), 10);
    EXPECT_EQ(store.GetInt("LEVELHp", 0), 2);
    EXPECT_FALSE(store.HasKey("filler0"));
}

TEST(SqliteStore, AFullDiskAtStartReadsWhatIsSavedSaysSoOnceAndTouchesNothing) {
    for (bool closedCleanly : {true, false}) {
        SCOPED_TRACE(closedCleanly ? "last run closed the file" : "last run was killed");
        TempDir dir;
        // Characters that mean something in a file URI, for the second look at the file, and
        // a leading "//", which a URI reads as the start of a host name.
        std::string file = "/" + dir.File("save?#%.db");
        ASSERT_EQ(InChild([&] {
                      SqliteStore store(file);
                      store.SetInt("COINS", 10);
                      store.SetInt("LEVEL", 4);
                      store.SetInts({{"COINS", 0}, {"ITEMUNLOCKED2", 1}});
                      if (!closedCleanly) ::_exit(0);
                      return 0;
                  }),
                  0);
        const auto before = FilesOf(dir);
        int status = InChild([&] {
            FillTheDisk();
            LogCapture log;
            SqliteStore store(file);
            if (store.GetInt("COINS", -1) != 0 || store.GetInt("LEVEL", 0) != 4 || store.GetInt("ITEMUNLOCKED2", 0) != 1)
                return 10;
            if (store.CanSave()) return 11;
            if (log.Lines().size() != 1) return 12;
            const std::string& line = log.Lines()[0].text;
            if (line.find(file) == std::string::npos || line.find("damaged") != std::string::npos ||
                line.find("cannot be saved") == std::string::npos)
                return 13;
            store.SetInt("LEVEL", 5);  // this run goes on in memory
            if (store.GetInt("LEVEL", 0) != 5 || log.Lines().size() != 1) return 14;
            // A purchase too: both halves for the run, neither on the file.
            if (!store.SetInts({{"COINS", -3}, {"ITEMUNLOCKED4", 1}})) return 15;
            if (store.GetInt("COINS", -1) != -3 || store.GetInt("ITEMUNLOCKED4", 0) != 1 || log.Lines().size() != 1)
                return 16;
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(FilesOf(dir), before);
        LogCapture log;
        SqliteStore store(file);
        EXPECT_TRUE(store.CanSave());
        EXPECT_EQ(store.GetInt("COINS", -1), 0);
        EXPECT_EQ(store.GetInt("LEVEL", 0), 4);
        EXPECT_EQ(store.GetInt("ITEMUNLOCKED2", 0), 1);
        EXPECT_FALSE(store.HasKey("ITEMUNLOCKED4"));
        EXPECT_TRUE(log.Lines().empty());
    }
}

// --- the world's store ---

TEST(StoreService, StartsInMemoryAndTracesWritesOfWhicheverStoreIsInstalled) {
    World world;
    StoreService& service = world.Service<StoreService>();
    std::vector<std::string> saved;
    service.onWrite.Add([&](const std::string& key, int value) { saved.push_back(key + "=" + std::to_string(value)); });

    service.Store().SetInt("COINS", 10);
    TempDir dir;
    service.SetStore(OpenSqliteStore(dir.File("save.db")));
    EXPECT_FALSE(service.Store().HasKey("COINS"));
    service.Store().SetInt("LEVEL", 1);
    service.SetStore(nullptr);
    service.Store().SetInt("First", 1);
    EXPECT_EQ(saved, (std::vector<std::string>{"COINS=10", "LEVEL=1", "First=1"}));
}

// A store whose values another tab of the game can change.
class SharedStore : public MemoryStore {
public:
    void ChangeElsewhere(const std::string& key, int value) {
        WriteInt(key, value);
        onChangedElsewhere.Raise();
    }
};

TEST(StoreService, ChangesMadeElsewhereReachTheGameOnceInTheNextFrameFromTheInstalledStoreOnly) {
    World world;
    StoreService& service = world.Service<StoreService>();
    int told = 0;
    std::vector<int> seen;
    service.onChangedElsewhere.Add([&] {
        ++told;
        seen.push_back(service.Store().GetInt("COINS", -1));
    });
    auto first = std::make_unique<SharedStore>();
    SharedStore& shared = *first;
    service.SetStore(std::move(first));

    // Told between frames, as the browser tells: nothing runs until the frame, then once for
    // every change since, with the latest values in hand.
    shared.ChangeElsewhere("COINS", 40);
    shared.ChangeElsewhere("COINS", 35);
    EXPECT_EQ(told, 0);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(seen, std::vector<int>{35});
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(told, 1);
    // The store's own writes are not changes made elsewhere.
    service.Store().SetInt("COINS", 20);
    EXPECT_TRUE(service.Store().SetInts({{"COINS", 10}, {"LEVEL", 2}}));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(told, 1);

    // A change told just before the store is replaced belongs to the old store, which the
    // game no longer reads.
    auto second = std::make_unique<SharedStore>();
    SharedStore& replacement = *second;
    shared.ChangeElsewhere("COINS", 5);
    service.SetStore(std::move(second));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(told, 1);
    replacement.ChangeElsewhere("COINS", 7);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(seen, (std::vector<int>{35, 7}));
}

} // namespace

/*
 * Gives window tests a folder that exists and a database path with no file left at it.
 */
#include "WindowTestFiles.h"

namespace fs = std::filesystem;

fs::path WindowTestFiles::Dir() {
    fs::path dir = SORTWELL_SCREENSHOT_DIR;
    fs::create_directories(dir);
    return dir;
}

std::string WindowTestFiles::FreshPrefs(const std::string& name) {
    fs::path path = Dir() / (name + ".sqlite");
    // A leftover SQLite journal or WAL belongs to the removed database, so it goes too; fs::remove
    // accepts a missing file.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path.string() + suffix);
    return path.string();
}

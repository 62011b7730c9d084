// Reads every quoted #include of the source tree and holds it to the layers of
// docs/ARCHITECTURE.md: engine below game below content below the executables, the headless
// engine and game never reaching into the back ends, the engine's folders in their written
// order, and no two folders of the game leaning on each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Root = SORTWELL_SOURCE_DIR;

struct Include {
    std::string file;    // relative to the root, for messages
    int line = 0;
    std::string target;  // relative to the root
};

// The folder that an include rule speaks of: "engine/core", "engine/backend" (all of it),
// "game/board", "content", "apps/sortwell".
std::string AreaOf(const std::string& relative) {
    std::vector<std::string> parts;
    for (const auto& part : fs::path(relative)) parts.push_back(part.string());
    if (parts.empty()) return {};
    if (parts[0] == "content") return "content";
    if (parts.size() < 3) return parts[0];
    return parts[0] + "/" + parts[1];
}

std::string Layer(const std::string& area) { return area.substr(0, area.find('/')); }

// Quoted includes that name a file of the tree, found from the root or beside the including
// file; anything else (a system header in quotes) is not the tree's business.
std::vector<Include> ReadIncludes(const std::vector<std::string>& tops) {
    std::vector<Include> includes;
    for (const std::string& top : tops) {
        if (!fs::exists(Root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(Root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = fs::relative(entry.path(), Root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                const auto hash = text.find_first_not_of(" \t");
                if (hash == std::string::npos || text.compare(hash, 8, "#include") != 0) continue;
                const auto open = text.find('"', hash);
                const auto close = open == std::string::npos ? open : text.find('"', open + 1);
                if (close == std::string::npos) continue;
                const std::string name = text.substr(open + 1, close - open - 1);
                fs::path target;
                if (fs::exists(Root / name)) {
                    target = Root / name;
                } else if (fs::exists(entry.path().parent_path() / name)) {
                    target = entry.path().parent_path() / name;
                } else {
                    continue;
                }
                includes.push_back({file, line, fs::relative(fs::weakly_canonical(target), Root).generic_string()});
            }
        }
    }
    return includes;
}

const std::vector<Include>& Includes() {
    static const std::vector<Include> includes = ReadIncludes({"engine", "game", "content", "apps"});
    return includes;
}

std::string Where(const Include& include) {
    return include.file + ":" + std::to_string(include.line) + " includes " + include.target;
}

// What each engine folder may include besides itself, as docs/ARCHITECTURE.md lists it.
const std::map<std::string, std::set<std::string>>& EngineArrows() {
    static const std::map<std::string, std::set<std::string>> arrows{
        {"engine/time", {}},
        {"engine/core", {"engine/time"}},
        {"engine/input", {"engine/core", "engine/time"}},
        {"engine/render", {"engine/core", "engine/time"}},
        {"engine/physics", {"engine/core", "engine/time", "engine/render"}},
        {"engine/ui", {"engine/core", "engine/time", "engine/input", "engine/render"}},
        {"engine/tween", {"engine/core", "engine/time", "engine/render", "engine/ui"}},
        {"engine/audio", {"engine/core", "engine/time"}},
        {"engine/haptics", {"engine/core", "engine/time"}},
        {"engine/store", {"engine/core", "engine/time"}},
        {"engine/scene", {"engine/core", "engine/time"}},
        {"engine/services", {"engine/core", "engine/time"}},
    };
    return arrows;
}

TEST(LayeringTest, EachLayerIncludesOnlyTheLayersBelowIt) {
    // engine < game < content < apps; the back ends sit beside the engine, for the window app.
    const std::map<std::string, int> rank{{"engine", 0}, {"game", 1}, {"content", 2}, {"apps", 3}};
    for (const Include& include : Includes()) {
        const std::string from = AreaOf(include.file), to = AreaOf(include.target);
        const auto fromRank = rank.find(Layer(from)), toRank = rank.find(Layer(to));
        if (fromRank == rank.end() || toRank == rank.end()) continue;
        EXPECT_LE(toRank->second, fromRank->second) << Where(include);
        // The headless parts never reach the window, the GPU or the sound card; executables
        // that draw (the window app, the designer's renderer) may.
        const bool headless = Layer(from) == "game" || Layer(from) == "content" || from == "apps/sortwell-sim" ||
                              from == "apps/shared" || (Layer(from) == "engine" && from != "engine/backend");
        if (headless) {
            EXPECT_NE(to, "engine/backend") << Where(include) << ": " << from << " must stay headless";
        }
    }
}

TEST(LayeringTest, EngineFoldersFollowTheirWrittenOrder) {
    for (const Include& include : Includes()) {
        const std::string from = AreaOf(include.file), to = AreaOf(include.target);
        if (Layer(from) != "engine" || Layer(to) != "engine" || from == to || from == "engine/backend") continue;
        const auto arrows = EngineArrows().find(from);
        ASSERT_NE(arrows, EngineArrows().end()) << from << " is a new engine folder: give it its place in "
                                                << "docs/ARCHITECTURE.md and in this test's table";
        EXPECT_TRUE(arrows->second.contains(to)) << Where(include) << ": " << from << " may not include " << to;
    }
}

TEST(LayeringTest, NoTwoGameFoldersDependOnEachOther) {
    std::map<std::string, std::map<std::string, const Include*>> arrows;
    for (const Include& include : Includes()) {
        const std::string from = AreaOf(include.file), to = AreaOf(include.target);
        if (Layer(from) == "game" && Layer(to) == "game" && from != to) arrows[from].try_emplace(to, &include);
    }
    // A path back to a folder from one it includes closes a cycle; name every include on it.
    const auto pathBetween = [&](const std::string& start, const std::string& goal) {
        std::map<std::string, std::string> cameFrom{{start, start}};
        std::vector<std::string> queue{start};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (const auto& [next, include] : arrows[queue[i]]) {
                if (!cameFrom.try_emplace(next, queue[i]).second) continue;
                if (next == goal) {
                    std::vector<std::string> steps;
                    for (std::string at = goal; at != start; at = cameFrom[at])
                        steps.push_back(Where(*arrows[cameFrom[at]][at]));
                    std::reverse(steps.begin(), steps.end());
                    return steps;
                }
                queue.push_back(next);
            }
        }
        return std::vector<std::string>{};
    };
    for (const auto& [from, targets] : arrows) {
        for (const auto& [to, include] : targets) {
            const auto back = pathBetween(to, from);
            if (back.empty()) continue;
            std::ostringstream message;
            message << Where(*include);
            for (const std::string& step : back) message << "\n  and " << step;
            ADD_FAILURE() << "game folders in a cycle:\n  " << message.str();
        }
    }
}

TEST(LayeringTest, TheArchitectureNotesListTheEngineOrder) {
    // The table above and the notes must say the same thing.
    std::ifstream in(Root / "docs" / "ARCHITECTURE.md");
    std::stringstream notes;
    notes << in.rdbuf();
    const auto shortName = [](const std::string& area) { return area.substr(std::string("engine/").size()); };
    for (const auto& [from, targets] : EngineArrows()) {
        std::string list;
        for (const std::string& to : targets) list += (list.empty() ? "" : ", ") + shortName(to);
        const std::string row = "| `" + shortName(from) + "` | " + (list.empty() ? "nothing" : list) + " |";
        EXPECT_NE(notes.str().find(row), std::string::npos) << "docs/ARCHITECTURE.md has no row " << row;
    }
}

} // namespace

/*
 * Carries out the command that LevelsCommandLine parsed and returns its outcome as the exit
 * status. Solving, measuring and drawing share one path: LoadForPlay reads the file and notes per
 * level why the game would refuse it, CanWorkOn decides whether the requested level is usable, and
 * the work then runs on that database. Checking goes to DesignCheck instead, and generating needs
 * no level file. Results, the problems found by a check included, go to out, while warnings and
 * failures go to err.
 */
#include "LevelsCommands.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "BandSearch.h"
#include "BeltCovers.h"
#include "DesignCheck.h"
#include "LevelRender.h"
#include "LevelStats.h"
#include "PlanReplay.h"
#include "content/ShippedLevels.h"
#include "game/autoplay/Solver.h"
#include "game/level/LevelLoader.h"

namespace Sortwell::Levels {

namespace {

using Json = nlohmann::ordered_json;

// Used when boardLimit is 0. The help text of --limit quotes the same number, so the two have to
// change together.
constexpr std::size_t DefaultSolveLimit = 5000000;
// Set in the environment of a render run again under Xvfb, so it does not try a second time.
constexpr const char* UnderXvfb = "SORTWELL_LEVELS_UNDER_XVFB";

// Makes one shell word of a text. Inside single quotes only the quote itself is special, so it is
// written by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void Print(std::FILE* out, const std::string& text) { std::fputs(text.c_str(), out); }
void PrintJson(std::FILE* out, const Json& json) { Print(out, json.dump() + "\n"); }

// A file read level by level: one broken level must not keep a designer from the others.
struct PlayableFile {
    std::shared_ptr<const LevelsDatabase> database;  // every level as read; a refused one is never built
    std::vector<std::string> refusals;               // per level, why the game refuses it; empty if it plays
};

std::string LevelPath(std::size_t level) { return "levels[" + std::to_string(level) + "]"; }

// Empty when the file cannot be read or holds no level; the reason is printed by then, so callers
// only return BadInput. A refused level does not fail the load: it keeps its place in the database
// and gets a text at the same index in refusals.
std::optional<PlayableFile> LoadForPlay(const LevelsCommandLine& options, std::FILE* err) {
    LoadReport report = LevelLoader::ReportFromFile(*options.file);
    if (!report.fileError.empty()) {
        Print(err, "sortwell-levels: " + report.fileError + "\n");
        return std::nullopt;
    }
    if (report.database.levels.empty()) {
        Print(err, "sortwell-levels: " + options.file->string() + ": levels: no levels\n");
        return std::nullopt;
    }
    PlayableFile file;
    file.refusals.resize(report.database.levels.size());
    const BoardLimits limits = ShippedLevels::Limits();
    for (std::size_t l = 0; l < report.database.levels.size(); ++l) {
        const std::vector<FieldError>& fields = report.fields[l];
        // A level with field errors is not validated further, and only its first error is kept:
        // with three of them the text ends in "(and 2 more; see check)".
        if (!fields.empty()) {
            file.refusals[l] = fields.front().path + ": " + fields.front().problem;
            if (fields.size() > 1) file.refusals[l] += " (and " + std::to_string(fields.size() - 1) + " more; see check)";
            continue;
        }
        // Each level is validated in a database of its own, because a result carries a single
        // error text and one bad level would otherwise hide the rest.
        LevelsDatabase alone;
        alone.levels = {report.database.levels[l]};
        const ValidationResult refused = ValidateContent(alone, limits, "@");
        // "@: levels[0]..." names the level alone; put back its place in the file.
        const std::string marker = "@: " + LevelPath(0);
        // For level 3, an error of "@: levels[0].cups: ..." loses its marker and becomes
        // "levels[3].cups: ...". An error without the marker is kept whole after "levels[3]: ".
        if (!refused.ok)
            file.refusals[l] = LevelPath(l) + (refused.error.starts_with(marker) ? refused.error.substr(marker.size())
                                                                                  : ": " + refused.error);
    }
    file.database = std::make_shared<const LevelsDatabase>(std::move(report.database));
    return file;
}

// Whether the level at `index` can be worked on; every other refused level is a warning, since
// the game refuses the whole file while any is left.
bool CanWorkOn(const PlayableFile& file, std::optional<int> index, const std::filesystem::path& path, std::FILE* err) {
    const std::string name = path.string();
    bool isOthersRefused = false;
    for (std::size_t l = 0; l < file.refusals.size(); ++l) {
        // The requested level is left out of the warnings, as its refusal is the error printed at
        // the end. With no index given, every refused level is a warning and the answer is true.
        if (file.refusals[l].empty() || (index && l == static_cast<std::size_t>(*index))) continue;
        Print(err, "sortwell-levels: warning: " + name + ": " + file.refusals[l] + "\n");
        isOthersRefused = true;
    }
    if (isOthersRefused)
        Print(err, "sortwell-levels: warning: " + name + ": the game refuses the whole file until those levels are mended\n");
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < file.refusals.size() &&
        !file.refusals[static_cast<std::size_t>(*index)].empty()) {
        Print(err, "sortwell-levels: " + name + ": " + file.refusals[static_cast<std::size_t>(*index)] + "\n");
        return false;
    }
    return true;
}

// Indexes count from 0: a file of three levels has 0, 1 and 2. This has to pass before a caller
// indexes the levels, since the command line only bounds the number.
bool HasLevel(const LevelsDatabase& database, int level, const std::filesystem::path& file, std::FILE* err) {
    if (level >= 0 && level < static_cast<int>(database.levels.size())) return true;
    Print(err, "sortwell-levels: " + file.string() + ": there is no levels[" + std::to_string(level) + "] (the file has " +
                   std::to_string(database.levels.size()) + ")\n");
    return false;
}

// The index is the level's place in the file, which can differ from its place among the measured
// levels. The belt names count from 1 while beltsByKind counts from 0. When exact is false the win
// rates are estimates.
Json StatsJson(std::size_t index, const LevelStats& s) {
    Json json{{"level", index},
              {"belts", {{"ConveyorBelt1", s.beltsByKind[0]}, {"ConveyorBelt2", s.beltsByKind[1]},
                         {"ConveyorBelt3", s.beltsByKind[2]}, {"ConveyorBelt4", s.beltsByKind[3]}}},
              {"cups", s.cups},
              {"colours", s.colours},
              {"trayLines", s.trayLines},
              {"trays", s.trays},
              {"hiddenCups", s.hiddenCups},
              {"hiddenTrays", s.hiddenTrays},
              {"coveredBelts", s.coveredBelts},
              {"coveredBy", s.coveredBy},
              {"coverDepth", s.coverDepth},
              {"mechanics", s.mechanics},
              {"introduces", s.introduces},
              {"winnable", s.IsWinnable},
              {"minimumPresses", s.play.minimumPresses},
              {"winRateAnyPress", s.play.winRateAnyPress},
              {"winRatePlacingPress", s.play.winRatePlacingPress},
              {"exact", s.play.IsExact},
              {"reachableBoards", s.play.reachableBoards},
              {"lostBoardShare", s.play.lostBoardShare},
              {"peakSlotCups", s.peakSlotCups},
              {"partialPressShare", s.play.partialPressShare}};
    return json;
}

} // namespace

// Help is answered before anything else, because such a request may lack the file and level that
// the commands dereference. A name without a branch ends in the usage on err and BadInput.
int LevelsCommands::Run(const LevelsCommandLine& options, std::FILE* out, std::FILE* err) {
    if (options.IsHelp) {
        Print(out, LevelsCommandLine::Usage(options.command));
        return Clean;
    }
    if (options.command == "check") return Check(options, out);
    if (options.command == "solve") return Solve(options, out, err);
    if (options.command == "stats") return Stats(options, out, err);
    if (options.command == "render") return Render(options, out, err);
    if (options.command == "generate") return Generate(options, out, err);
    Print(err, LevelsCommandLine::Usage());
    return BadInput;
}

// Does not use LoadForPlay, which keeps one error text per level and gives up on a file without
// levels, while here the whole list of problems is wanted.
int LevelsCommands::Check(const LevelsCommandLine& options, std::FILE* out) {
    const std::string name = options.file->string();
    const std::vector<DesignCheck::Problem> problems = DesignCheck::CheckFile(*options.file);
    if (options.IsJson) {
        Json list = Json::array();
        for (const DesignCheck::Problem& problem : problems)
            list.push_back({{"where", problem.where}, {"message", problem.message}, {"note", problem.IsNote}});
        // Which belt lies over which, as the geometry has it: what a designer checks a cover against.
        Json covers = Json::array();
        // A malformed level has no belts to speak of: an empty list keeps the others at their index.
        const LoadReport report = LevelLoader::ReportFromFile(*options.file);
        for (std::size_t l = 0; l < report.database.levels.size(); ++l)
            covers.push_back(report.fields[l].empty() ? BeltCovers::Of(report.database.levels[l]).coveredBy
                                                      : std::vector<std::vector<int>>{});
        PrintJson(out, {{"file", name}, {"ok", !DesignCheck::HasFault(problems)}, {"problems", list}, {"coveredBy", covers}});
    } else {
        for (const DesignCheck::Problem& problem : problems) Print(out, DesignCheck::Format(name, problem) + "\n");
    }
    return DesignCheck::HasFault(problems) ? Found : Clean;
}

// The win is searched for in a BoardModel and then played in the game before it is printed, so
// Clean means that both agree on it.
int LevelsCommands::Solve(const LevelsCommandLine& options, std::FILE* out, std::FILE* err) {
    const std::optional<PlayableFile> file = LoadForPlay(options, err);
    if (!file) return BadInput;
    const std::shared_ptr<const LevelsDatabase>& database = file->database;
    const int index = *options.level;
    if (!HasLevel(*database, index, *options.file, err)) return BadInput;
    if (!CanWorkOn(*file, index, *options.file, err)) return BadInput;
    const LevelData& level = database->levels[static_cast<std::size_t>(index)];
    const BoardModel start = LevelStats::StartBoard(level);
    const Solver::Result result = Solver::Solve(start, options.boardLimit ? options.boardLimit : DefaultSolveLimit);

    // Two cases end here. An exhausted search settles that there is no win; one stopped by the
    // limit settles nothing. Both return Found and both give winnable as false in the JSON, so a
    // reader has to look at exhausted to tell them apart.
    if (!result.IsSolved) {
        if (options.IsJson) {
            PrintJson(out, {{"level", index}, {"winnable", false}, {"exhausted", result.IsExhausted}, {"boards", result.nodes}});
        } else if (result.IsExhausted) {
            Print(out, "levels[" + std::to_string(index) + "]: not winnable: " + std::to_string(result.nodes) +
                           " boards explored, every one lost\n");
        } else {
            Print(out, "levels[" + std::to_string(index) + "]: undecided: no win found in " + std::to_string(result.nodes) +
                           " boards, the limit; raise it with --limit\n");
        }
        return Found;
    }

    const PlanReplay::Result replay = PlanReplay::Play(database, index, result.presses);
    if (!replay.IsWon) {
        // The model of the rules and the game disagree: that is a fault to report, not a plan.
        Print(err, "sortwell-levels: levels[" + std::to_string(index) + "]: the winning line did not win in the game: " +
                       replay.error + "\n");
        return Found;
    }
    std::vector<std::string> simOptions = replay.options;
    char until[32];
    std::snprintf(until, sizeof until, "%.0f", replay.endSeconds);
    simOptions.push_back("--until");
    simOptions.push_back(until);
    const std::string line = PlanReplay::CommandLine(simOptions);
    if (options.IsJson) {
        PrintJson(out, {{"level", index},
                        {"winnable", true},
                        {"presses", result.presses},
                        {"boards", result.nodes},
                        {"sim", line}});
    } else {
        Print(out, line + "\n");
    }
    return Clean;
}

// With a level given, the earlier ones are still measured, because what it introduces depends on
// them, but only its own row is shown.
int LevelsCommands::Stats(const LevelsCommandLine& options, std::FILE* out, std::FILE* err) {
    const std::optional<PlayableFile> file = LoadForPlay(options, err);
    if (!file) return BadInput;
    const LevelsDatabase& database = *file->database;
    if (options.level && !HasLevel(database, *options.level, *options.file, err)) return BadInput;
    if (!CanWorkOn(*file, options.level, *options.file, err)) return BadInput;
    // Only the levels the game would build are measured; what each introduces is counted
    // among them.
    std::vector<std::size_t> indexes;
    // The two lists grow together: playable.levels[i] is the level at indexes[i] in the file.
    // Asked for level 4 in a file where level 1 is refused, indexes holds 0, 2, 3 and 4, first
    // becomes 3, and the row shown is labelled 4.
    LevelsDatabase playable;
    for (std::size_t l = 0; l < database.levels.size(); ++l) {
        if (!file->refusals[l].empty()) continue;
        if (options.level && l > static_cast<std::size_t>(*options.level)) break;
        indexes.push_back(l);
        playable.levels.push_back(database.levels[l]);
    }
    std::vector<LevelStats> all = LevelStats::OfDatabase(playable);
    std::size_t first = 0;
    // The requested level is the last one measured: the loop stops after it, and CanWorkOn has
    // already turned away a refused one. The test for an empty list keeps the subtraction from
    // wrapping.
    if (options.level) first = all.empty() ? 0 : all.size() - 1;
    if (options.IsJson) {
        Json levels = Json::array();
        for (std::size_t i = first; i < all.size(); ++i) levels.push_back(StatsJson(indexes[i], all[i]));
        PrintJson(out, {{"file", options.file->string()}, {"levels", levels}});
        return Clean;
    }
    const std::vector<std::size_t> shownIndexes(indexes.begin() + static_cast<std::ptrdiff_t>(first), indexes.end());
    const std::vector<LevelStats> shown(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    Print(out, LevelStats::Table(shown, shownIndexes));
    return Clean;
}

int LevelsCommands::Render(const LevelsCommandLine& options, std::FILE* out, std::FILE* err) {
    const std::optional<PlayableFile> file = LoadForPlay(options, err);
    if (!file) return BadInput;
    const std::shared_ptr<const LevelsDatabase>& database = file->database;
    if (!HasLevel(*database, *options.level, *options.file, err)) return BadInput;
    if (!CanWorkOn(*file, *options.level, *options.file, err)) return BadInput;
    std::string error;
    if (!LevelRender::Render(database, *options.level, options.screenWidth, options.screenHeight, *options.out, error)) {
        // No GL without a display here: a virtual one, once, if the machine has it.
        if (!std::getenv("DISPLAY") && !std::getenv(UnderXvfb) && std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
            const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
            const std::string screen = std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight);
            // The variable set before xvfb-run reaches the second run's environment, where the
            // getenv test above stops a further one. File names are quoted for the shell; the
            // level and the screen are made from integers and need no quoting.
            const std::string command = std::string(UnderXvfb) + "=1 xvfb-run -a " + Quoted(self) + " render " +
                                        Quoted(options.file->string()) + " --level " + std::to_string(*options.level) +
                                        " --out " + Quoted(options.out->string()) + " --screen " + screen;
            const int status = std::system(command.c_str());
            // The second run prints its own path or error, so its status is passed on without
            // another message. If it could not be started or did not exit normally, the error of
            // the first attempt is reported below.
            if (status != -1 && WIFEXITED(status)) return WEXITSTATUS(status);
        }
        Print(err, "sortwell-levels: render: " + error + "\n");
        return Found;
    }
    Print(out, options.out->string() + "\n");
    return Clean;
}

// Names and limits are checked before the search, so a request that cannot succeed ends in
// BadInput at once; Found means that the search ran without a hit or that the file could not be
// written.
int LevelsCommands::Generate(const LevelsCommandLine& options, std::FILE* out, std::FILE* err) {
    const std::optional<BandSearch::Band> band = BandSearch::FindBand(options.band);
    if (!band) {
        std::string names;
        for (const BandSearch::Band& known : BandSearch::Bands()) names += (names.empty() ? "" : ", ") + known.name;
        Print(err, "sortwell-levels: --band " + options.band + ": not a band (" + names + ")\n");
        return BadInput;
    }
    for (const std::string& mechanic : options.mechanics) {
        const std::vector<std::string>& known = BandSearch::MechanicNames();
        if (std::find(known.begin(), known.end(), mechanic) != known.end()) continue;
        std::string names;
        for (const std::string& name : known) names += (names.empty() ? "" : ", ") + name;
        Print(err, "sortwell-levels: --mechanics: \"" + mechanic + "\" is not a mechanic (" + names + ")\n");
        return BadInput;
    }
    BandSearch::Goal goal;
    goal.band = *band;
    goal.mechanics = options.mechanics;
    goal.minColours = options.minColours;
    goal.maxColours = options.maxColours;
    goal.minCups = options.minCups;
    goal.maxCups = options.maxCups;
    // The answer is a reason, or an empty string when the goal can be tried. Such a goal counts as
    // bad input and not as a failed search, since another seed would not change the result.
    if (const std::string impossible = BandSearch::Impossible(goal); !impossible.empty()) {
        Print(err, "sortwell-levels: generate: " + impossible + "; no seed can help\n");
        return BadInput;
    }
    int tries = 0;
    const std::optional<BandSearch::Found> found = BandSearch::Search(*options.seed, goal, tries);
    if (!found) {
        Print(err, "sortwell-levels: no level in the " + band->name + " band with those mechanics in " +
                       std::to_string(tries - 1) + " tries; try another seed\n");
        return Found;
    }
    LevelsDatabase database;
    database.levels = {found->level};
    const std::string text = LevelLoader::WriteToString(database);
    if (options.out) {
        std::ofstream file(*options.out, std::ios::binary | std::ios::trunc);
        file << text;
        // Flushing forces buffered text out, so a write error shows here and not in the
        // destructor, which reports nothing. A file that could not be opened also fails this test.
        if (!file.flush()) {
            Print(err, "sortwell-levels: " + options.out->string() + ": could not be written\n");
            return Found;
        }
    } else if (!options.IsJson) {
        Print(out, text);
    }
    char summary[160];
    std::snprintf(summary, sizeof summary, "win rate %.2f (%s), %d presses, %zu tries\n",
                  found->stats.play.winRatePlacingPress, found->stats.play.IsExact ? "exact" : "sampled",
                  found->stats.play.minimumPresses, static_cast<std::size_t>(found->tries));
    if (options.IsJson) {
        // Parsing the text back embeds the level just as LevelLoader writes it. It is the only
        // level, hence element 0 here and the index 0 given to StatsJson.
        PrintJson(out, {{"band", band->name},
                        {"tries", found->tries},
                        {"generatorSeed", found->generatorSeed},
                        {"stats", StatsJson(0, found->stats)},
                        {"level", Json::parse(text)["levels"][0]}});
    } else {
        // The summary goes to err, so a level printed to out can be redirected straight into a
        // file.
        Print(err, summary);
    }
    return Clean;
}

} // namespace Sortwell::Levels

#include "game/level/LevelLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sortwell {

namespace {

// Keeps the keys in file order, so the first unknown key reported is the first one written.
using Json = nlohmann::ordered_json;

// Thrown inside the reader only; LoadFromString turns it into the result's message.
struct FormatError {
    std::string path;
    std::string problem;
};

// A string as JSON writes it, quotes and escapes included, so that a name holding a newline or
// a stray quote cannot break the one-line message. A long one is cut: the message names the
// fault, it does not repeat the file.
std::string Quoted(std::string_view text) {
    if (text.size() <= LevelLoader::MaxEcho) {
        return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    std::string shown = Json(std::string(text.substr(0, LevelLoader::MaxEcho)))
                            .dump(-1, ' ', false, Json::error_handler_t::replace);
    shown.insert(shown.size() - 1, "...");
    return shown + " (" + std::to_string(text.size()) + " bytes)";
}

// Text from the parser's own messages (its "last read" echo) held to a readable length.
std::string Shortened(std::string text) {
    constexpr std::size_t limit = 4 * LevelLoader::MaxEcho;
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

bool IsPlainName(std::string_view key) {
    if (key.size() > LevelLoader::MaxEcho) return false;
    if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0]))) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// `levels[0].trayLines`; a key that is not a plain name is bracketed: `levels[0]["tray lines"]`.
std::string Member(const std::string& path, std::string_view key) {
    if (!IsPlainName(key)) return path + "[" + Quoted(key) + "]";
    if (path.empty()) return std::string(key);
    std::string out = path;
    out += '.';
    out += key;
    return out;
}

std::string Element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string_view KindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::null: return "null";
    default: return "an unreadable value";
    }
}

[[noreturn]] void Fail(const std::string& path, std::string problem) {
    throw FormatError{path, std::move(problem)};
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected, const Json& found) {
    Fail(path, "expected " + std::string(expected) + ", found " + std::string(KindOf(found)));
}

// Checks that `value` is an object holding no key outside `allowed`.
void ExpectObject(const Json& value, const std::string& path, std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) WrongType(path, "an object", value);
    for (const auto& item : value.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            Fail(Member(path, item.key()), "unknown key");
        }
    }
}

const Json& Required(const Json& object, const std::string& path, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end()) Fail(Member(path, key), "missing required key");
    return *it;
}

const Json* Optional(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& ExpectArray(const Json& value, const std::string& path) {
    if (!value.is_array()) WrongType(path, "an array", value);
    return value;
}

bool ReadBool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) WrongType(path, "true or false", value);
    return value.get<bool>();
}

float ReadFloat(const Json& value, const std::string& path) {
    if (!value.is_number()) WrongType(path, "a number", value);
    const double number = value.get<double>();
    if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(path, "number is too large");
    }
    return static_cast<float>(number);
}

glm::vec3 ReadVec3(const Json& value, const std::string& path) {
    if (!value.is_array()) WrongType(path, "an array of 3 numbers", value);
    if (value.size() != 3) Fail(path, "expected 3 numbers, found " + std::to_string(value.size()));
    return {ReadFloat(value[0], Element(path, 0)), ReadFloat(value[1], Element(path, 1)),
            ReadFloat(value[2], Element(path, 2))};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads an enumeration by name. A name that differs only in case gets a hint, since that is
// the usual slip ("None" for "none").
template <typename Enum, int Count>
Enum ReadEnum(const Json& value, const std::string& path, std::string_view what, bool (*parse)(std::string_view, Enum&)) {
    if (!value.is_string()) WrongType(path, std::string(what) + " name", value);
    const auto& name = value.get_ref<const std::string&>();
    Enum result{};
    if (parse(name, result)) return result;
    std::string problem = Quoted(name) + " is not " + std::string(what);
    for (int i = 0; i < Count; ++i) {
        const std::string_view candidate = ToString(static_cast<Enum>(i));
        if (EqualsIgnoringCase(candidate, name)) {
            problem += " (names are case-sensitive: \"" + std::string(candidate) + "\")";
            break;
        }
    }
    Fail(path, std::move(problem));
}

TypeColor ReadColor(const Json& value, const std::string& path) {
    return ReadEnum<TypeColor, ColorCount>(value, path, "a colour", &TryParseTypeColor);
}

CupData ReadCup(const Json& value, const std::string& path) {
    ExpectObject(value, path, {"color", "hide"});
    CupData cup;
    cup.color = ReadColor(Required(value, path, "color"), Member(path, "color"));
    if (const Json* hide = Optional(value, "hide")) cup.hide = ReadBool(*hide, Member(path, "hide"));
    return cup;
}

ConveyorBeltData ReadBelt(const Json& value, const std::string& path) {
    ExpectObject(value, path, {"type", "position", "rotation", "size", "cups"});
    ConveyorBeltData belt;
    belt.type = ReadEnum<TypeConveyorBelt, ConveyorBeltKindCount>(Required(value, path, "type"), Member(path, "type"),
                                                                  "a belt kind", &TryParseTypeConveyorBelt);
    belt.position = ReadVec3(Required(value, path, "position"), Member(path, "position"));
    if (const Json* rotation = Optional(value, "rotation")) belt.rotation = ReadVec3(*rotation, Member(path, "rotation"));
    if (const Json* size = Optional(value, "size")) belt.size = ReadVec3(*size, Member(path, "size"));
    const std::string cupsPath = Member(path, "cups");
    const Json& cups = ExpectArray(Required(value, path, "cups"), cupsPath);
    belt.cups.reserve(cups.size());
    for (std::size_t i = 0; i < cups.size(); ++i) belt.cups.push_back(ReadCup(cups[i], Element(cupsPath, i)));
    return belt;
}

TrayData ReadTray(const Json& value, const std::string& path) {
    ExpectObject(value, path, {"trayType", "color", "hide"});
    TrayData tray;
    tray.trayType = ReadEnum<TypeTray, TrayKindCount>(Required(value, path, "trayType"), Member(path, "trayType"),
                                                      "a tray kind", &TryParseTypeTray);
    tray.color = ReadColor(Required(value, path, "color"), Member(path, "color"));
    if (const Json* hide = Optional(value, "hide")) tray.hide = ReadBool(*hide, Member(path, "hide"));
    return tray;
}

TrayLineData ReadTrayLine(const Json& value, const std::string& path) {
    ExpectObject(value, path, {"trays"});
    TrayLineData line;
    const std::string traysPath = Member(path, "trays");
    const Json& trays = ExpectArray(Required(value, path, "trays"), traysPath);
    line.trays.reserve(trays.size());
    for (std::size_t i = 0; i < trays.size(); ++i) line.trays.push_back(ReadTray(trays[i], Element(traysPath, i)));
    return line;
}

LevelData ReadLevel(const Json& value, const std::string& path) {
    ExpectObject(value, path, {"trayLines", "conveyorBelts"});
    LevelData level;
    const std::string linesPath = Member(path, "trayLines");
    const Json& lines = ExpectArray(Required(value, path, "trayLines"), linesPath);
    level.trayLines.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        level.trayLines.push_back(ReadTrayLine(lines[i], Element(linesPath, i)));
    }
    const std::string beltsPath = Member(path, "conveyorBelts");
    const Json& belts = ExpectArray(Required(value, path, "conveyorBelts"), beltsPath);
    level.conveyorBelts.reserve(belts.size());
    for (std::size_t i = 0; i < belts.size(); ++i) {
        level.conveyorBelts.push_back(ReadBelt(belts[i], Element(beltsPath, i)));
    }
    return level;
}

LevelsDatabase ReadDatabase(const Json& root) {
    if (!root.is_object()) Fail("", "expected an object at the top level, found " + std::string(KindOf(root)));
    ExpectObject(root, "", {"levels"});
    LevelsDatabase database;
    const Json& levels = ExpectArray(Required(root, "", "levels"), "levels");
    database.levels.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        database.levels.push_back(ReadLevel(levels[i], Element("levels", i)));
    }
    return database;
}

// Where the parser stands: every open container with its current element or key. Shared
// between the parse callback (which the parser copies) and the code that explains an error.
struct ParsePosition {
    struct Container {
        bool IsArray;
        std::size_t count;  // elements started so far, for arrays
        std::string key;    // the key being read, for objects
        std::unordered_set<std::string> seen;
    };
    std::vector<Container> open;

    // The path of the value being read now (for an array, its next element).
    std::string PendingPath() const {
        std::string path;
        for (std::size_t i = 0; i < open.size(); ++i) {
            const Container& container = open[i];
            const bool last = i + 1 == open.size();
            path = container.IsArray ? Element(path, last ? container.count : container.count - 1)
                                     : Member(path, container.key);
        }
        return path;
    }
};

// The parser keeps only the last of two equal keys, which would hide a designer's slip, so the
// parse callback watches the keys of every open object and refuses a repeat, with its path.
class DuplicateKeyGuard {
public:
    explicit DuplicateKeyGuard(ParsePosition& position) : position(&position) {}

    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        auto& open = position->open;
        using Event = Json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            CountElement();
            open.push_back(ParsePosition::Container{event == Event::array_start, 0, {}, {}});
            break;
        case Event::object_end:
        case Event::array_end:
            if (!open.empty()) open.pop_back();
            break;
        case Event::key: {
            ParsePosition::Container& object = open.back();
            object.key = parsed.get<std::string>();
            if (!object.seen.insert(object.key).second) Fail(Path(), "key appears twice");
            break;
        }
        case Event::value:
            CountElement();
            break;
        }
        return true;
    }

private:
    void CountElement() {
        auto& open = position->open;
        if (!open.empty() && open.back().IsArray) ++open.back().count;
    }

    // Where the parser stands: every open container's current element or key.
    std::string Path() const {
        std::string path;
        for (const auto& container : position->open) {
            path = container.IsArray ? Element(path, container.count - 1) : Member(path, container.key);
        }
        return path;
    }

    ParsePosition* position;
};

// Line and column (from 1) of a byte offset.
std::string LineAndColumn(std::string_view text, std::size_t index) {
    index = std::min(index, text.size());
    const std::string_view before = text.substr(0, index);
    const std::size_t lineStart = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t column = lineStart == std::string_view::npos ? index + 1 : index - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// One pass over the text before the parser sees it, for what the parser cannot be trusted
// with: nesting deep enough to exhaust the stack (values are copied and destroyed
// recursively), and the first number too large for a double (the parser's own message gives
// no position). Strings are skipped with their escapes.
struct PreScan {
    std::string tooDeep;       // the position where nesting passes the limit, or empty
    std::size_t overflowAt = std::string::npos;
    std::string overflowToken;
};

PreScan Scan(std::string_view text) {
    PreScan scan;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > LevelLoader::MaxNesting) {
                scan.tooDeep = LineAndColumn(text, i);
                return scan;
            }
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        } else if ((c == '-' || std::isdigit(static_cast<unsigned char>(c))) && scan.overflowAt == std::string::npos) {
            std::size_t end = i + 1;
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                         text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
                ++end;
            const std::string token(text.substr(i, end - i));
            char* stop = nullptr;
            const double value = std::strtod(token.c_str(), &stop);
            if (stop != token.c_str() && !std::isfinite(value)) {
                scan.overflowAt = i;
                scan.overflowToken = token;
            }
            i = end - 1;
        }
    }
    return scan;
}

// "parse error at line 3, column 0: syntax error ..." counts the newline it stopped on as the
// start of the next line; the position of the character read last reads better, so it is
// recomputed from the byte offset and only the detail is kept from the parser's text.
std::string DescribeParseError(std::string_view text, const nlohmann::json::parse_error& error) {
    std::string detail = error.what();
    const auto columnAt = detail.find("column ");
    const auto detailAt = columnAt == std::string::npos ? std::string::npos : detail.find(": ", columnAt);
    if (detailAt != std::string::npos) {
        detail = detail.substr(detailAt + 2);
    } else if (const auto bracket = detail.find("] "); bracket != std::string::npos) {
        detail = detail.substr(bracket + 2);
    }
    const std::size_t index = std::min<std::size_t>(error.byte == 0 ? 0 : error.byte - 1, text.size());
    const std::string_view before = text.substr(0, index);
    const std::size_t lineStart = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t column = lineStart == std::string_view::npos ? index + 1 : index - lineStart;
    return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + detail;
}

std::string WithoutLibraryTag(const char* what) {
    std::string text = what;
    if (const auto bracket = text.find("] "); bracket != std::string::npos) text = text.substr(bracket + 2);
    return text;
}

// A path deep in a hand-made file can run to thousands of characters; its start and its end
// say where it is.
std::string ShortPath(const std::string& path) {
    constexpr std::size_t head = 2 * LevelLoader::MaxEcho, tail = 3 * LevelLoader::MaxEcho;
    if (path.size() <= head + tail + 3) return path;
    return path.substr(0, head) + "..." + path.substr(path.size() - tail);
}

LoadResult Refused(std::string_view displayName, const std::string& path, const std::string& problem) {
    LoadResult result;
    result.error = std::string(displayName) + ": ";
    if (!path.empty()) result.error += ShortPath(path) + ": ";
    result.error += problem;
    return result;
}

// The lenient reading behind LevelLoader::ReportFromString: the same readers, each field on
// its own, every fault kept.
using Faults = std::vector<FieldError>;

template <typename Read>
void Collect(Faults& faults, Read&& read) {
    try {
        read();
    } catch (const FormatError& error) {
        faults.push_back({ShortPath(error.path), error.problem});
    }
}

bool CollectObject(const Json& value, const std::string& path, std::initializer_list<std::string_view> allowed, Faults& faults) {
    if (!value.is_object()) {
        faults.push_back({ShortPath(path), "expected an object, found " + std::string(KindOf(value))});
        return false;
    }
    for (const auto& item : value.items())
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            faults.push_back({ShortPath(Member(path, item.key())), "unknown key"});
    return true;
}

// Each element of a required list on its own.
template <typename ReadElement>
void CollectList(const Json& object, const std::string& path, std::string_view key, Faults& faults, ReadElement&& read) {
    const std::string listPath = Member(path, key);
    const Json* list = nullptr;
    Collect(faults, [&] { list = &ExpectArray(Required(object, path, key), listPath); });
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) read((*list)[i], Element(listPath, i));
}

void CollectBelt(const Json& value, const std::string& path, Faults& faults) {
    if (!CollectObject(value, path, {"type", "position", "rotation", "size", "cups"}, faults)) return;
    Collect(faults, [&] {
        ReadEnum<TypeConveyorBelt, ConveyorBeltKindCount>(Required(value, path, "type"), Member(path, "type"), "a belt kind",
                                                          &TryParseTypeConveyorBelt);
    });
    Collect(faults, [&] { ReadVec3(Required(value, path, "position"), Member(path, "position")); });
    for (const std::string_view key : {"rotation", "size"})
        if (const Json* vector = Optional(value, key)) Collect(faults, [&] { ReadVec3(*vector, Member(path, key)); });
    CollectList(value, path, "cups", faults, [&](const Json& cup, const std::string& cupPath) {
        Collect(faults, [&] { ReadCup(cup, cupPath); });
    });
}

void CollectLevel(const Json& value, const std::string& path, Faults& faults) {
    if (!CollectObject(value, path, {"trayLines", "conveyorBelts"}, faults)) return;
    CollectList(value, path, "trayLines", faults, [&](const Json& line, const std::string& linePath) {
        if (!CollectObject(line, linePath, {"trays"}, faults)) return;
        CollectList(line, linePath, "trays", faults, [&](const Json& tray, const std::string& trayPath) {
            Collect(faults, [&] { ReadTray(tray, trayPath); });
        });
    });
    CollectList(value, path, "conveyorBelts", faults,
                [&](const Json& belt, const std::string& beltPath) { CollectBelt(belt, beltPath, faults); });
}

Json Vec3ToJson(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

} // namespace

std::string TooLarge() {
    return "larger than " + std::to_string(LevelLoader::MaxFileBytes / (1024 * 1024)) +
           " MB, which no level file needs; it is not read";
}

LoadResult LevelLoader::LoadFromFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    if (!std::filesystem::exists(status)) return Refused(name, "", "cannot read the file: it does not exist");
    if (std::filesystem::is_directory(status)) return Refused(name, "", "cannot read the file: it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refused(name, "", "cannot read the file: it cannot be opened");
    // Read in pieces up to the cap, so an endless stream (a pipe, a device) stops there
    // instead of filling memory.
    std::string contents;
    std::vector<char> piece(64 * 1024);
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        contents.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (contents.size() > MaxFileBytes) return Refused(name, "", TooLarge());
    }
    if (in.bad()) return Refused(name, "", "cannot read the file: reading failed");
    return LoadFromString(contents, name);
}

LoadResult LevelLoader::LoadFromString(std::string_view text, std::string_view displayName) {
    if (text.size() > MaxFileBytes) return Refused(displayName, "", TooLarge());
    const PreScan scan = Scan(text);
    if (!scan.tooDeep.empty()) {
        return Refused(displayName, "", "not valid JSON at " + scan.tooDeep + ": nested deeper than " +
                                            std::to_string(MaxNesting) + " levels");
    }
    ParsePosition position;
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
    if (blank) return Refused(displayName, "", "empty; expected a JSON object with \"levels\"");
    try {
        Json root = Json::parse(text.begin(), text.end(), DuplicateKeyGuard{position});
        LoadResult result;
        result.database = ReadDatabase(root);
        result.ok = true;
        return result;
    } catch (const FormatError& error) {
        return Refused(displayName, error.path, error.problem);
    } catch (const nlohmann::json::parse_error& error) {
        return Refused(displayName, "", Shortened(DescribeParseError(text, error)));
    } catch (const nlohmann::json::out_of_range& error) {
        // The one range error of parsing: a number past a double (the scan found where).
        if (error.id == 406 && scan.overflowAt != std::string::npos) {
            return Refused(displayName, position.PendingPath(),
                           "number " + Shortened(scan.overflowToken) + " at " + LineAndColumn(text, scan.overflowAt) +
                               " is too large");
        }
        return Refused(displayName, "", "not valid JSON: " + Shortened(WithoutLibraryTag(error.what())));
    } catch (const nlohmann::json::exception& error) {
        return Refused(displayName, "", "not valid JSON: " + Shortened(WithoutLibraryTag(error.what())));
    } catch (const std::exception& error) {
        return Refused(displayName, "", std::string("cannot be read: ") + error.what());
    }
}

LoadReport LevelLoader::ReportFromFile(const std::filesystem::path& path) {
    LoadResult loaded = LoadFromFile(path);
    if (loaded.ok) {
        LoadReport report;
        report.fields.resize(loaded.database.levels.size());
        report.database = std::move(loaded.database);
        return report;
    }
    // Reading the file again costs little, and only a faulty file pays it. What could not be
    // read as a file at all (missing, a folder) keeps the reader's own words.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {loaded.error, {}, {}};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || text.str().size() > MaxFileBytes) return {loaded.error, {}, {}};
    return ReportFromString(text.str(), path.string());
}

LoadReport LevelLoader::ReportFromString(std::string_view text, std::string_view displayName) {
    LoadResult loaded = LoadFromString(text, displayName);
    LoadReport report;
    if (loaded.ok) {
        report.fields.resize(loaded.database.levels.size());
        report.database = std::move(loaded.database);
        return report;
    }
    // The strict reading found a fault. Whatever stops the text from being a list of levels
    // (bad JSON, a repeated key, the wrong top level) is the file's one fault; past that, each
    // level is read on its own.
    report.fileError = loaded.error;
    Json root;
    try {
        ParsePosition position;
        root = Json::parse(text.begin(), text.end(), DuplicateKeyGuard{position});
    } catch (...) {
        return report;
    }
    if (!root.is_object() || root.size() != 1 || !root.contains("levels") || !root["levels"].is_array()) return report;
    report.fileError.clear();
    const Json& levels = root["levels"];
    report.fields.resize(levels.size());
    report.database.levels.resize(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string path = Element("levels", i);
        try {
            report.database.levels[i] = ReadLevel(levels[i], path);
        } catch (const FormatError& error) {
            CollectLevel(levels[i], path, report.fields[i]);
            if (report.fields[i].empty()) report.fields[i].push_back({ShortPath(error.path), error.problem});
        }
    }
    return report;
}

std::string LevelLoader::WriteToString(const LevelsDatabase& database) {
    Json levels = Json::array();
    for (const LevelData& level : database.levels) {
        Json lines = Json::array();
        for (const TrayLineData& line : level.trayLines) {
            Json trays = Json::array();
            for (const TrayData& tray : line.trays) {
                trays.push_back({{"trayType", ToString(tray.trayType)}, {"color", ToString(tray.color)}, {"hide", tray.hide}});
            }
            lines.push_back({{"trays", std::move(trays)}});
        }
        Json belts = Json::array();
        for (const ConveyorBeltData& belt : level.conveyorBelts) {
            Json cups = Json::array();
            for (const CupData& cup : belt.cups) cups.push_back({{"color", ToString(cup.color)}, {"hide", cup.hide}});
            belts.push_back({{"type", ToString(belt.type)},
                             {"position", Vec3ToJson(belt.position)},
                             {"rotation", Vec3ToJson(belt.rotation)},
                             {"size", Vec3ToJson(belt.size)},
                             {"cups", std::move(cups)}});
        }
        levels.push_back({{"trayLines", std::move(lines)}, {"conveyorBelts", std::move(belts)}});
    }
    Json root = Json::object();
    root["levels"] = std::move(levels);
    return root.dump(2) + "\n";
}

} // namespace Sortwell

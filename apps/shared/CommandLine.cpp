/*
 * Wraps a CLI11 parser and the usage text around one list of declared entries. Each declaring
 * method registers an option with the parser and keeps the returned pointer in an Entry, and Parse
 * later uses that pointer to get from what was typed back to the handler. The parser checks only
 * the shape of the line; the handlers judge the values afterwards. Declarations come before Parse
 * and Usage, and an alias comes after the option it stands for.
 */
#include "apps/shared/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <CLI/CLI.hpp>

namespace Sortwell::Apps {

namespace {

// Values longer than this are cut in messages; a path or a name of the game fits.
constexpr size_t LongestShownValue = 60;
// Where the help text of an option starts in the usage.
constexpr size_t HelpColumn = 23;

// substr clamps to the length of the text, so a text shorter than the prefix compares unequal
// instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Pads the lead, with its two-space margin, to HelpColumn and puts further help lines under the
// first. "--help" takes 8 columns with the margin, so 15 spaces follow; a lead that reaches the
// column gets a single space and pushes its first help line right.
std::string Indented(const std::string& lead, const std::string& help) {
    std::string out;
    std::string first = "  " + lead;
    first.append(first.size() < HelpColumn ? HelpColumn - first.size() : 1, ' ');
    size_t start = 0;
    bool isFirst = true;
    // The <= lets an empty help still produce one line, so the option's name is printed.
    while (start <= help.size()) {
        const size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += (isFirst ? first : std::string(HelpColumn, ' ')) + line + "\n";
        isFirst = false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

} // namespace

CommandLine::CommandLine(std::string program, std::string synopsis, std::string summary)
    : program(std::move(program)), synopsis(std::move(synopsis)), summary(std::move(summary)),
      app(std::make_unique<CLI::App>()) {
    // The usage is ours, so that every executable's reads alike and --help prints nothing else.
    app->set_help_flag();
    // No Entry is recorded for this flag. Parse recognises a request for help by finding an option
    // that EntryFor cannot resolve.
    app->add_flag("-h,--help")->disable_flag_override();
}

// Defined here because the header only forward-declares CLI::App, and unique_ptr needs the
// complete type to delete it.
CommandLine::~CommandLine() = default;

void CommandLine::Value(const std::string& name, const std::string& valueName, const std::string& help,
                        ValueHandler handler) {
    Entry entry{name, valueName, help, false, false, false, std::move(handler), {}, nullptr};
    // take_all keeps the value of every occurrence, which Parse later picks out by index; under
    // the parser's default policy a repeated option is an error.
    entry.option = app->add_option(name)->expected(1)->allow_extra_args(false)->take_all();
    entries.push_back(std::move(entry));
}

void CommandLine::Positional(const std::string& valueName, const std::string& help, ValueHandler handler, bool isRequired) {
    Entry entry{valueName, "", help, false, true, isRequired, std::move(handler), {}, nullptr};
    // The parser tells positionals from options by the missing dash; the name is only a key.
    std::string key = valueName;
    // isalnum is undefined for negative values, hence the cast for bytes above 0x7F.
    std::replace_if(key.begin(), key.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    // The parser is not told that the positional is required. Parse checks that itself at the end,
    // so --help works without it.
    entry.option = app->add_option("positional_" + key)->expected(1)->take_all();
    entries.push_back(std::move(entry));
}

void CommandLine::Flag(const std::string& name, const std::string& help, std::function<void()> handler) {
    Entry entry{name, "", help, false, false, false, {}, std::move(handler), nullptr};
    // Without disable_flag_override the parser would accept "--name=false", a value the handler
    // has no way to receive.
    entry.option = app->add_flag(name)->disable_flag_override();
    entries.push_back(std::move(entry));
}

// Gives the alias a parser option of its own, of the same shape as its target. The separate
// pointer lets NameOf report the spelling that was typed, while EntryFor leads to the target's
// handler.
void CommandLine::Alias(const std::string& alias, const std::string& name) {
    const auto target = std::find_if(entries.begin(), entries.end(),
                                     [&](const Entry& e) { return e.name == name && !e.IsForm; });
    // A name not declared so far registers nothing, so the order of declarations matters.
    if (target == entries.end()) return;
    CLI::Option* option = target->onValue ? app->add_option(alias)->expected(1)->allow_extra_args(false)->take_all()
                                          : app->add_flag(alias)->disable_flag_override();
    aliases.push_back({alias, name, option});
}

void CommandLine::Form(const std::string& name, const std::string& valueName, const std::string& help) {
    // The option pointer stays null and both handlers empty: a form reaches Usage but never the
    // parser.
    entries.push_back({name, valueName, help, true, false, false, {}, {}, nullptr});
}

void CommandLine::Note(const std::string& text) { notes.push_back(text); }

// Finds an option directly, or through the alias table by name. Forms are skipped in the second
// search because they may share the name of a real option. Null means the help flag.
const CommandLine::Entry* CommandLine::EntryFor(const CLI::Option* option) const {
    for (const Entry& entry : entries)
        if (entry.option == option) return &entry;
    for (const AliasEntry& alias : aliases)
        if (alias.option == option)
            for (const Entry& entry : entries)
                if (entry.name == alias.name && !entry.IsForm) return &entry;
    return nullptr;
}

std::string CommandLine::NameOf(const CLI::Option* option) const {
    // Aliases go first, since EntryFor would turn one into the name of its target.
    for (const AliasEntry& alias : aliases)
        if (alias.option == option) return alias.alias;
    if (const Entry* entry = EntryFor(option)) return entry->name;
    return "--help";
}

// Rewords the two common parser failures and passes others on as they are. It reads the leftover
// arguments from the app, so it has to run before another parse.
std::string CommandLine::Explain(const std::exception& failure) const {
    const std::string what = failure.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&failure)) {
        const std::vector<std::string> extras = app->remaining();
        if (extras.empty()) return what;
        const std::string& first = extras.front();
        return (StartsWith(first, "-") ? "unknown option " : "unexpected argument ") + Shown(first);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&failure)) {
        // The parser's own wording names the option first; ours says what to do about it.
        std::vector<std::pair<std::string, bool>> names; // name, takes a value
        for (const Entry& entry : entries)
            if (!entry.IsForm) names.emplace_back(entry.name, static_cast<bool>(entry.onValue));
        // An alias does not record its kind; the parser expects at least 1 value for a value
        // option and 0 for a flag.
        for (const AliasEntry& alias : aliases) names.emplace_back(alias.alias, alias.option->get_expected_min() > 0);
        names.emplace_back("--help", false);
        for (const auto& [name, isValued] : names) {
            const std::string bare = name.substr(name.find_first_not_of('-'));
            // The colon, like the space below, ends the name, so "--key" does not match a message
            // about "--keys".
            if (isValued && StartsWith(what, name + ":")) return name + " needs a value";
            if (!isValued && (StartsWith(what, name + " ") || StartsWith(what, bare + " ")))
                return name + " takes no value";
        }
    }
    return what;
}

// Works in two passes: the parser goes over the whole line first, so a malformed one runs no
// handler, then the handlers run. If a handler refuses, what earlier handlers stored stays stored.
// error is written only for Refused.
CommandLine::Outcome CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    // The parser reads its arguments back to front, as a stack.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app->parse(reversed);
    } catch (const CLI::ParseError& failure) {
        error = Explain(failure);
        return Outcome::Refused;
    }
    const std::vector<CLI::Option*> order = app->parse_order();
    // Checked before any handler runs, so --help wins over a bad value even when written after it,
    // though not over an unknown option.
    if (std::any_of(order.begin(), order.end(), [this](const CLI::Option* o) { return !EntryFor(o); }))
        return Outcome::Help;
    // Each occurrence in turn, so that the handlers see the command line as it was written.
    std::map<const CLI::Option*, size_t> seen;
    for (const CLI::Option* option : order) {
        // This points into entries, so a handler must not declare options: growing the vector
        // would invalidate it.
        const Entry* entry = EntryFor(option);
        // Counts occurrences per option. For "--tap 1 --key A --tap 2" the second --tap gets index
        // 1 and so the value "2".
        const size_t index = seen[option]++;
        if (entry->onFlag) {
            entry->onFlag();
            continue;
        }
        const std::vector<std::string>& values = option->results();
        const std::string value = index < values.size() ? values[index] : std::string();
        if (std::string reason = entry->onValue(value); !reason.empty()) {
            error = entry->IsPositional ? entry->name + " " + Shown(value) + ": " + reason
                                        : Refusal(NameOf(option), value, reason);
            return Outcome::Refused;
        }
    }
    for (const Entry& entry : entries)
        if (entry.IsRequired && entry.option->count() == 0) {
            error = entry.name + " is missing";
            return Outcome::Refused;
        }
    return Outcome::Run;
}

std::string CommandLine::Usage() const {
    std::string out = "usage: " + program + " " + synopsis + "\n";
    if (!summary.empty()) out += summary + "\n";
    // Positionals first, as they are written first.
    for (const Entry& entry : entries)
        if (entry.IsPositional) out += Indented(entry.name, entry.help);
    // Forms are listed in declaration order, so declare one right after its option to have it
    // printed beneath.
    for (const Entry& entry : entries)
        if (!entry.IsPositional)
            out += Indented(entry.valueName.empty() ? entry.name : entry.name + " " + entry.valueName, entry.help);
    out += Indented("--help", "this text");
    if (!aliases.empty()) {
        std::string listed;
        for (const AliasEntry& alias : aliases) listed += (listed.empty() ? "" : ", ") + alias.alias + " for " + alias.name;
        out += "Older names still taken: " + listed + ".\n";
    }
    for (const std::string& note : notes) out += note + "\n";
    return out;
}

// The indexes name the first press and key not yet made; one equal to the list's size adds
// nothing. The two lists are not merged by time.
std::vector<CommandLine::UnmadeAid> CommandLine::Unmade(const std::vector<ScheduledPress>& presses, size_t nextPress,
                                                         const std::vector<ScheduledKey>& keys, size_t nextKey) {
    std::vector<UnmadeAid> unmade;
    for (size_t i = nextPress; i < presses.size(); ++i)
        unmade.push_back({presses[i].OptionName() + " " + Shown(presses[i].argument), presses[i].time});
    for (size_t i = nextKey; i < keys.size(); ++i) unmade.push_back({"--key " + Shown(keys[i].argument), keys[i].time});
    return unmade;
}

// Counts UTF-8 characters, not bytes, so the cut does not split a character.
std::string CommandLine::Shown(std::string_view value) {
    std::string out;
    size_t characters = 0;
    size_t at = 0;
    for (; at < value.size() && characters < LongestShownValue; ++characters) {
        const unsigned char c = static_cast<unsigned char>(value[at]);
        // The lead byte gives the length of the sequence; a stray continuation byte (0x80 to 0xBF)
        // counts as one character.
        size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence broken off at the end is clipped, so at never passes the end of value.
        length = std::min(length, value.size() - at);
        // A line break or other control would split the message or move the terminal about.
        if (c < 0x20 || c == 0x7F) out += '?';
        else out.append(value.substr(at, length));
        at += length;
    }
    // Exactly 60 characters are shown whole; 61 ASCII letters give the first 60 and "... (61
    // bytes)".
    if (at < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

std::string CommandLine::Refusal(std::string_view option, std::string_view value, std::string_view reason) {
    std::string out(option);
    if (!value.empty()) out += " " + Shown(value);
    return out + ": " + std::string(reason);
}

} // namespace Sortwell::Apps

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/shared/ScheduledKey.h"
#include "apps/shared/ScheduledPress.h"

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace Sortwell::Apps {

// The command line of the game's executables, one parser for all of them. An app declares each
// option with the handler that checks its value and keeps it; the handlers run in the order the
// options were written, so options that pair up (a screenshot and its time) or repeat (timed
// presses) read as the player wrote them. A refusal is one line that names the option as
// written and its value, cut to a readable length; the app prints it above the usage and exits
// with UsageError.
class CommandLine {
public:
    static constexpr int UsageError = 2;

    // Checks one value and keeps it. Returns an empty text when the value is good, otherwise
    // what is wrong with it; the message is then "<option> <value>: <reason>".
    using ValueHandler = std::function<std::string(const std::string& value)>;

    // program: the executable's name; synopsis: the options in brief, after the name on the
    // usage line (may hold line breaks); summary: what the program does, under the usage line.
    CommandLine(std::string program, std::string synopsis, std::string summary);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An option that takes one value: "--name VALUE" or "--name=VALUE", as often as it is given.
    // help may hold line breaks; its lines are indented under each other in the usage.
    void Value(const std::string& name, const std::string& valueName, const std::string& help, ValueHandler handler);
    // A word without a dash, in its place among the others ("check FILE"): valueName names it
    // in the usage and in messages. A required one that is missing is refused.
    void Positional(const std::string& valueName, const std::string& help, ValueHandler handler, bool isRequired = true);
    // An option that takes no value.
    void Flag(const std::string& name, const std::string& help, std::function<void()> handler);
    // Another spelling of an option already declared, kept so that older scripts still run. It
    // does exactly what the option does and is listed at the end of the usage.
    void Alias(const std::string& alias, const std::string& name);
    // A second way to write an option's value, for the usage only.
    void Form(const std::string& name, const std::string& valueName, const std::string& help);
    // A paragraph printed after the options.
    void Note(const std::string& text);

    enum class Outcome { Run, Help, Refused };
    // Reads the arguments after the program name. Help: --help or -h was given (nothing else
    // is checked). Refused: error holds the one-line reason.
    Outcome Parse(const std::vector<std::string>& args, std::string& error);
    std::string Usage() const;

    // A value as a message shows it: on one line, and at most a few dozen characters, so a
    // runaway argument cannot flood the terminal.
    static std::string Shown(std::string_view value);
    // "<option> <value>: <reason>", or "<option>: <reason>" for an empty value.
    static std::string Refusal(std::string_view option, std::string_view value, std::string_view reason);

    // A timed press or key a run stopped before making: the option as written ("--tap 3:belt=0")
    // and when it was due.
    struct UnmadeAid {
        std::string written;
        double due = 0.0;
    };
    // The presses from `nextPress` on and the keys from `nextKey` on, presses first.
    static std::vector<UnmadeAid> Unmade(const std::vector<ScheduledPress>& presses, size_t nextPress,
                                         const std::vector<ScheduledKey>& keys, size_t nextKey);

private:
    struct Entry {
        std::string name;
        std::string valueName; // empty for a flag
        std::string help;
        bool IsForm = false;   // a usage line only
        bool IsPositional = false;
        bool IsRequired = false;
        ValueHandler onValue;
        std::function<void()> onFlag;
        CLI::Option* option = nullptr;
    };
    struct AliasEntry {
        std::string alias;
        std::string name;
        CLI::Option* option = nullptr;
    };

    const Entry* EntryFor(const CLI::Option* option) const;
    std::string NameOf(const CLI::Option* option) const;
    std::string Explain(const std::exception& failure) const;

    std::string program;
    std::string synopsis;
    std::string summary;
    std::vector<Entry> entries;
    std::vector<AliasEntry> aliases;
    std::vector<std::string> notes;
    std::unique_ptr<CLI::App> app;
};

} // namespace Sortwell::Apps

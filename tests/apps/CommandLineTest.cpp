// The executables' shared parser in process: what each kind of option takes, the order the
// handlers see, and the refusals' wording.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apps/shared/CommandLine.h"

namespace {

using Sortwell::Apps::CommandLine;

// A tool with a file word, a repeated valued option, its old name and a flag, recording what
// its handlers saw in order.
struct Tool {
    CommandLine line{"tool", "FILE [--level N]... [--json]", "Does things to a file."};
    std::vector<std::string> seen;

    Tool() {
        // A handler returns an empty string to accept its word; other text becomes the reason in
        // the refusal message.
        line.Positional("FILE", "the file to read", [this](const std::string& v) {
            seen.push_back("file " + v);
            return std::string();
        });
        line.Value("--level", "N", "a level index", [this](const std::string& v) {
            // The empty check is needed because find_first_not_of also returns npos for an empty
            // string, which would then pass as an index.
            if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return std::string("not an index");
            seen.push_back("level " + v);
            return std::string();
        });
        line.Alias("--lvl", "--level");
        line.Flag("--json", "print JSON", [this] { seen.push_back("json"); });
    }
};

TEST(CommandLineTest, HandlersSeeTheWordsInTheOrderWritten) {
    Tool tool;
    std::string error;
    // Mixes split and joined spellings: --lvl=4 reaches the --level handler through the alias and
    // is recorded as level 4.
    ASSERT_EQ(tool.line.Parse({"--level", "3", "levels.json", "--json", "--lvl=4", "--level", "5"}, error),
              CommandLine::Outcome::Run)
        << error;
    EXPECT_EQ(tool.seen, (std::vector<std::string>{"level 3", "file levels.json", "json", "level 4", "level 5"}));
}

TEST(CommandLineTest, RefusalsNameTheWordAsWritten) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The long value is 500 sevens and an x, 501 bytes, of which the message keeps the first 60
    // and states the full size. The line break between 1 and 2 comes out as a question mark.
    const Case cases[] = {
        {{"a.json", "--lvl", "x"}, "--lvl x: not an index"},
        {{"a.json", "--level"}, "--level needs a value"},
        {{"a.json", "--json=1"}, "--json takes no value"},
        {{"a.json", "b.json"}, "unexpected argument b.json"},
        {{"a.json", "--levels", "3"}, "unknown option --levels"},
        {{"--json"}, "FILE is missing"},
        {{"a.json", "--level", std::string(500, '7') + "x"}, "--level " + std::string(60, '7') + "... (501 bytes): not an index"},
        {{"a.json", "--lvl", "1\n2"}, "--lvl 1?2: not an index"},
    };
    for (const Case& c : cases) {
        // A new tool for each case, so a FILE taken in one cannot count in the next.
        Tool tool;
        std::string error;
        EXPECT_EQ(tool.line.Parse(c.args, error), CommandLine::Outcome::Refused) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineTest, HelpWinsAndTheUsageListsEveryWord) {
    Tool tool;
    std::string error;
    // FILE is absent here too, yet the outcome is Help rather than a refusal.
    EXPECT_EQ(tool.line.Parse({"-h"}, error), CommandLine::Outcome::Help);
    EXPECT_TRUE(tool.seen.empty());
    const std::string usage = tool.line.Usage();
    // Two leading blanks tie FILE to its own row, since the synopsis has a single blank before it.
    for (const char* word : {"usage: tool FILE [--level N]... [--json]", "  FILE ", "  --level N ", "  --json ",
                             "  --help ", "--lvl for --level"})
        EXPECT_NE(usage.find(word), std::string::npos) << word << "\n" << usage;
}

} // namespace

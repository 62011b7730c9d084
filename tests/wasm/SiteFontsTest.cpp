// The font subsets the site ships (build-web/site/fonts, cut at build time to the characters the
// game's texts use) hold a glyph for every character the game can show: every label of every
// screen as the game builds them, every character its sources write into a text, however it is
// written (as itself, a \u or \U escape, or the UTF-8 bytes spelled out), and the digits and
// signs of the numbers it prints. A caption that brings a character the subset lacks fails here
// instead of drawing an empty box in the browser.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentTestKit.h"
#include "content/ShippedLevels.h"
#include "engine/backend/gl/GlFont.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace {

using Engine::Backend::GlFont;

const std::string SiteFolder = SORTWELL_SITE_DIR;
const std::string SourceFolder = SORTWELL_SOURCE_DIR;

// The subset faces, loaded once.
GlFont& Face(bool isBold) {
    static GlFont regular, bold;
    static bool isLoaded = false;
    if (!isLoaded) {
        isLoaded = true;
        std::string error;
        EXPECT_TRUE(regular.Load(SiteFolder + "/fonts/DejaVuSans.ttf", error)) << error;
        EXPECT_TRUE(bold.Load(SiteFolder + "/fonts/DejaVuSans-Bold.ttf", error)) << error;
    }
    return isBold ? bold : regular;
}

std::string Utf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The characters of `text` that `face` has no glyph for, each with where it was met.
void Missing(const std::string& text, bool isBold, const std::string& where, std::map<char32_t, std::string>& missing) {
    for (size_t at = 0; at < text.size();) {
        const char32_t code = GlFont::DecodeUtf8(text, at);
        if (code < 0x20 || code == 0x7F) continue; // line breaks and tabs draw nothing
        if (Face(isBold).Glyph(code, 16).glyphIndex == 0 && !missing.count(code))
            missing[code] = where + (isBold ? " (bold)" : "") + ": \"" + text + "\"";
    }
}

std::string Report(const std::map<char32_t, std::string>& missing) {
    std::ostringstream text;
    for (const auto& [code, where] : missing)
        text << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(code) << std::dec << " '" << Utf8(code)
             << "' has no glyph; met in " << where << "\n";
    return text.str();
}

// Every string literal of one C++ source, decoded to UTF-8 as the compiler would store it in a
// char array. Comments, character literals and raw strings' delimiters are stepped over.
std::vector<std::string> StringLiterals(const std::string& source) {
    std::vector<std::string> literals;
    const auto hexValue = [&](size_t from, size_t digits, size_t& end) {
        std::uint32_t value = 0;
        size_t i = from;
        for (; i < source.size() && i < from + digits && std::isxdigit(static_cast<unsigned char>(source[i])); ++i) {
            const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(source[i])));
            value = value * 16 + static_cast<std::uint32_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
        }
        end = i;
        return value;
    };
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'') {
            // A character literal (or a digit separator): skip to its end.
            for (++i; i < source.size() && source[i] != '\'' && source[i] != '\n'; ++i)
                if (source[i] == '\\') ++i;
        } else if (c == 'R' && i + 1 < source.size() && source[i + 1] == '"' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1])) || source[i - 1] == '8')) {
            const size_t open = source.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const size_t end = source.find(close, open + 1);
            if (end == std::string::npos) break;
            literals.push_back(source.substr(open + 1, end - open - 1));
            i = end + close.size() - 1;
        } else if (c == '"') {
            std::string literal;
            for (++i; i < source.size() && source[i] != '"'; ++i) {
                if (source[i] != '\\') {
                    literal += source[i];
                    continue;
                }
                const char e = source[++i];
                size_t end = i + 1;
                switch (e) {
                case 'n': literal += '\n'; break;
                case 't': literal += '\t'; break;
                case 'r': literal += '\r'; break;
                case '0': literal += '\0'; break;
                case 'x': literal += static_cast<char>(hexValue(i + 1, 2, end)); i = end - 1; break;
                case 'u': literal += Utf8(hexValue(i + 1, 4, end)); i = end - 1; break;
                case 'U': literal += Utf8(hexValue(i + 1, 8, end)); i = end - 1; break;
                default: literal += e; break;
                }
            }
            literals.push_back(literal);
        }
    }
    return literals;
}

class SiteFontsTest : public ContentKit::SceneTest {};

} // namespace

TEST_F(SiteFontsTest, EveryLabelOfEveryScreenHasItsGlyphs) {
    Sortwell::LoadResult loaded = Sortwell::ShippedLevels::Load(Sortwell::ShippedLevels::DefaultPath());
    ASSERT_TRUE(loaded.ok) << loaded.error;
    Engine::World& game = Load(std::make_shared<const Sortwell::LevelsDatabase>(std::move(loaded.database)));
    std::map<char32_t, std::string> missing;
    int labels = 0;
    for (Engine::GameObject* root : game.Roots())
        for (Engine::Text* label : root->GetComponentsInChildren<Engine::Text>(true)) {
            ++labels;
            Missing(label->PlainText(), label->IsBold, "label " + label->GetGameObject().name, missing);
        }
    EXPECT_GT(labels, 50) << "the menu, the game's screens, the shop and the settings are built at load";
    EXPECT_TRUE(missing.empty()) << Report(missing);
}

TEST(SiteFonts, EveryCharacterTheSourcesWriteHasItsGlyphs) {
    std::map<char32_t, std::string> missing;
    int files = 0;
    for (const char* folder : {"content", "game", "engine/ui"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceFolder + "/" + folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string name = entry.path().lexically_relative(SourceFolder).string();
            for (const std::string& literal : StringLiterals(source))
                for (bool isBold : {false, true}) Missing(literal, isBold, name, missing);
        }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(missing.empty()) << Report(missing);
}

TEST(SiteFonts, NumbersAndLatinOneHaveTheirGlyphs) {
    // What printed numbers and a player's own text may bring: digits, signs, separators, and
    // the Latin-1 letters the subset promises.
    std::string text = "0123456789+-.,:/%x ";
    for (char32_t code = 0x20; code <= 0x7E; ++code) text += Utf8(code);
    for (char32_t code = 0xA1; code <= 0xFF; ++code)
        if (code != 0xAD) text += Utf8(code); // the soft hyphen draws nothing
    std::map<char32_t, std::string> missing;
    for (bool isBold : {false, true}) Missing(text, isBold, "numbers and Latin-1", missing);
    EXPECT_TRUE(missing.empty()) << Report(missing);
}

TEST(SiteFonts, TheSourceReaderDecodesEveryWayOfWritingACharacter) {
    // The reader above is what makes the second test see a caption; it must not miss a form.
    const std::vector<std::string> literals = StringLiterals(
        "// \"not a caption\"\n"
        "const char* a = \"plain \\u2699 gear\";  /* \"nor this\" */\n"
        "const char* b = u8\"\\xE2\\x98\\x85 star\";\n"
        "const char* c = \"\\U0001F3B5\"; char d = '\"';\n"
        "const char* e = R\"x(raw \"quoted\")x\";\n"
        "const char* f = \"caf\xC3\xA9 \\\"q\\\"\";\n");
    EXPECT_EQ(literals, (std::vector<std::string>{"plain \xE2\x9A\x99 gear", "\xE2\x98\x85 star", "\xF0\x9F\x8E\xB5",
                                                  "raw \"quoted\"", "caf\xC3\xA9 \"q\""}));
}

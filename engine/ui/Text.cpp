/*
 * Splits a label with colour tags into runs of one colour each. Tokenize cuts the source into
 * literal stretches and well-formed tags, then ParseRichText pairs the tags and walks the tokens
 * with a stack of colours, while AppendRun joins neighbours of equal colour. Tokens hold offsets
 * into the source, so a tag left without a partner can be shown exactly as typed. The views are
 * used only during parsing; the finished runs own their text.
 */
#include "engine/ui/Text.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

namespace Engine {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// Colours are packed as 0xRRGGBB. The array size must match the list: spare entries would have an
// empty name, and an empty colour value would then match one as black.
constexpr std::array<NamedColor, 22> NamedColors{{
    {"red", 0xFF0000},     {"green", 0x008000},  {"blue", 0x0000FF},   {"white", 0xFFFFFF},
    {"black", 0x000000},   {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"purple", 0x800080},
    {"grey", 0x808080},    {"gray", 0x808080},   {"cyan", 0x00FFFF},   {"aqua", 0x00FFFF},
    {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"lime", 0x00FF00},  {"brown", 0xA52A2A},
    {"navy", 0x000080},    {"teal", 0x008080},   {"maroon", 0x800000}, {"olive", 0x808000},
    {"silver", 0xC0C0C0},  {"pink", 0xFFC0CB},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, size_t at, std::string_view prefix) {
    // `at` must not exceed the text's size, or the unsigned subtraction wraps round. Tokenize
    // passes an index inside the string.
    return text.size() - at >= prefix.size() && EqualsIgnoreCase(text.substr(at, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

glm::vec4 FromRgb(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// The piece of source a tag or a stretch of literal text covers.
struct Token {
    enum class Kind { Literal, Open, Close } kind;
    // Offsets into the source, with `end` one past the last character.
    size_t begin;
    size_t end;
    glm::vec4 color{1.0f};
    // Set for tags by the pairing pass in ParseRichText; a tag that keeps false is printed as
    // text.
    bool IsMatched = false;
};

// Tries to read "<color=VALUE>" at `at`; VALUE may be quoted.
std::optional<Token> ReadOpenTag(std::string_view s, size_t at) {
    constexpr std::string_view prefix = "<color=";
    if (!StartsWithIgnoreCase(s, at, prefix)) return std::nullopt;
    size_t valueBegin = at + prefix.size();
    // Stopping at '<' as well keeps a broken tag from swallowing the next one: in
    // "<color=<color=red>" the first attempt fails and the second tag is still read.
    size_t close = s.find_first_of("<>", valueBegin);
    if (close == std::string_view::npos || s[close] != '>') return std::nullopt;
    std::string_view value = s.substr(valueBegin, close - valueBegin);
    // The length test keeps a lone quote from counting as both its own opening and closing quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    glm::vec4 color;
    if (!Text::TryParseColor(value, color)) return std::nullopt;
    return Token{Token::Kind::Open, at, close + 1, color};
}

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    // Start of the text not yet turned into a token; it moves only when a tag is accepted.
    size_t literalBegin = 0;
    auto flushLiteral = [&](size_t upTo) {
        if (upTo > literalBegin) tokens.push_back({Token::Kind::Literal, literalBegin, upTo});
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            if (auto open = ReadOpenTag(s, i)) {
                flushLiteral(i);
                tokens.push_back(*open);
                i = literalBegin = open->end;
                continue;
            }
            constexpr std::string_view closeTag = "</color>";
            if (StartsWithIgnoreCase(s, i, closeTag)) {
                flushLiteral(i);
                tokens.push_back({Token::Kind::Close, i, i + closeTag.size()});
                i = literalBegin = i + closeTag.size();
                continue;
            }
        }
        // A '<' that starts no valid tag also gets here and simply stays part of the pending
        // literal.
        ++i;
    }
    flushLiteral(s.size());
    return tokens;
}

void AppendRun(std::vector<TextRun>& runs, std::string_view piece, glm::vec4 color) {
    if (piece.empty()) return;
    // Joining equal colours hides the token borders: "a</color>b" is three tokens but gives a
    // single run, since the stray tag is drawn in the same colour.
    if (!runs.empty() && runs.back().color == color) runs.back().text.append(piece);
    else runs.push_back({std::string(piece), color});
}

} // namespace

bool Text::TryParseColor(std::string_view value, glm::vec4& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 1 so that six digits give an opaque colour; eight digits overwrite it.
        float channels[4] = {0, 0, 0, 1};
        for (size_t c = 0; c < hex.size() / 2; ++c) {
            int hi = HexDigit(hex[c * 2]);
            int lo = HexDigit(hex[c * 2 + 1]);
            if (hi < 0 || lo < 0) return false;
            // Two digits make one byte: "88" is 8 * 16 + 8 = 136, or about 0.53. `out` is not
            // touched until all digits have passed.
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    for (const NamedColor& named : NamedColors) {
        if (EqualsIgnoreCase(value, named.name)) {
            out = FromRgb(named.rgb);
            return true;
        }
    }
    return false;
}

std::vector<TextRun> Text::ParseRichText(std::string_view source, glm::vec4 baseColor) {
    std::vector<Token> tokens = Tokenize(source);

    // Pair each closing tag with the innermost open one; whatever stays unpaired is literal.
    std::vector<size_t> openStack;
    // This needs a pass of its own, since an opening tag's fate depends on what follows. In
    // "<color=red>a<color=blue>b</color>" the closing tag pairs with blue, so the red tag is shown
    // as text and only "b" is recoloured.
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind == Token::Kind::Open) {
            openStack.push_back(t);
        } else if (tokens[t].kind == Token::Kind::Close && !openStack.empty()) {
            tokens[openStack.back()].IsMatched = true;
            tokens[t].IsMatched = true;
            openStack.pop_back();
        }
    }

    std::vector<TextRun> runs;
    // The label's colour stays at the bottom. Each matched closing tag follows its matched opening
    // one, so the pops never empty the stack and back() is valid.
    std::vector<glm::vec4> colorStack{baseColor};
    for (const Token& token : tokens) {
        std::string_view piece = source.substr(token.begin, token.end - token.begin);
        if (token.kind == Token::Kind::Literal || !token.IsMatched) {
            AppendRun(runs, piece, colorStack.back());
        } else if (token.kind == Token::Kind::Open) {
            glm::vec4 c = token.color;
            // Alpha is multiplied by the label's, not by that of an enclosing tag: a tag alpha of
            // 0.5 in a label at 0.5 gives 0.25 at whatever depth.
            c.a *= baseColor.a;
            colorStack.push_back(c);
        } else {
            colorStack.pop_back();
        }
    }
    return runs;
}

std::vector<TextRun> Text::Runs() const {
    if (!IsRichText) {
        std::vector<TextRun> runs;
        AppendRun(runs, text, color);
        return runs;
    }
    return ParseRichText(text, color);
}

std::string Text::PlainText() const {
    if (!IsRichText) return text;
    std::string plain;
    // Going through Runs() keeps unpaired tags in the result, just as they are drawn.
    for (const TextRun& run : Runs()) plain += run.text;
    return plain;
}

} // namespace Engine

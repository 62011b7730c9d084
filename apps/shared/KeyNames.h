#pragma once
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace Sortwell::Apps {

// Keyboard keys by the names the command lines use: a letter, a digit, or Space, Return,
// Escape, Backspace, Tab, Left, Right, Up, Down (any case).
class KeyNames {
public:
    // Key::None for a name that is no key.
    static Engine::Key Parse(std::string_view name) {
        using Engine::Key;
        if (name.size() == 1) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
            if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
            return Key::None;
        }
        for (const auto& [text, key] : Named())
            if (IsSameName(name, text)) return key;
        return Key::None;
    }

    static std::string Name(Engine::Key key) {
        using Engine::Key;
        const int k = static_cast<int>(key);
        if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
        if (key >= Key::Digit0 && key <= Key::Digit9)
            return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Digit0))));
        for (const auto& [text, named] : Named())
            if (named == key) return text;
        return "None";
    }

    // What the key types into a focused text field, as a keyboard without shift does: a
    // lower-case letter, a digit, a space, "\b" for Backspace and "\n" for Return; nothing for
    // the other keys.
    static std::string Typed(Engine::Key key) {
        using Engine::Key;
        const int k = static_cast<int>(key);
        if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('a' + (k - static_cast<int>(Key::A))));
        if (key >= Key::Digit0 && key <= Key::Digit9)
            return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Digit0))));
        switch (key) {
        case Key::Space: return " ";
        case Key::Backspace: return "\b";
        case Key::Return: return "\n";
        default: return {};
        }
    }

    // For messages: what may be written.
    static constexpr const char* Choices = "A-Z, 0-9, Space, Return, Escape, Backspace, Tab, Left, Right, Up, Down";

private:
    struct Entry {
        const char* text;
        Engine::Key key;
    };
    static const std::array<Entry, 9>& Named() {
        using Engine::Key;
        static const std::array<Entry, 9> entries{{{"Space", Key::Space}, {"Return", Key::Return}, {"Escape", Key::Escape},
                                         {"Backspace", Key::Backspace}, {"Tab", Key::Tab}, {"Left", Key::Left},
                                         {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down}}};
        return entries;
    }
    static bool IsSameName(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }
};

} // namespace Sortwell::Apps

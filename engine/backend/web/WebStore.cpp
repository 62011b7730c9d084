#include "engine/backend/web/WebStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace {

// Every item under the prefix as lines of "key<TAB>value", the key percent-encoded so neither
// separator can occur in it; null when storage cannot be read, with the reason in *problem.
// The caller frees both.
EM_JS(char*, SortwellStorageRead, (const char* prefixText, char** problem), {
    const prefix = UTF8ToString(prefixText);
    try {
        const storage = window.localStorage;
        let lines = "";
        for (let i = 0; i < storage.length; ++i) {
            const name = storage.key(i);
            if (name === null || !name.startsWith(prefix)) continue;
            lines += name.substring(prefix.length) + "\t" + storage.getItem(name) + "\n";
        }
        const size = lengthBytesUTF8(lines) + 1;
        const out = _malloc(size);
        stringToUTF8(lines, out, size);
        return out;
    } catch (e) {
        const text = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        HEAP32[problem >> 2] = out;
        return 0;
    }
});

// Writes one item (or removes it when value is null); 0 on success, else a message the caller
// frees.
EM_JS(char*, SortwellStorageWrite, (const char* prefixText, const char* keyText, const char* valueText), {
    try {
        const name = UTF8ToString(prefixText) + encodeURIComponent(UTF8ToString(keyText));
        if (valueText) window.localStorage.setItem(name, UTF8ToString(valueText));
        else window.localStorage.removeItem(name);
        return 0;
    } catch (e) {
        const text = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    }
});

std::string TakeText(char* text) {
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of encodeURIComponent; false for text it could not have made.
bool DecodeKey(std::string_view text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        key += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

} // namespace

namespace Engine::Backend {

WebStore::WebStore(std::string prefix) : prefix(std::move(prefix)) { Load(); }

void WebStore::Load() {
    char* problem = nullptr;
    char* lines = SortwellStorageRead(prefix.c_str(), &problem);
    if (!lines) {
        Fail(TakeText(problem));
        return;
    }
    const std::string text = TakeText(lines);
    isStorageBacked = true;
    size_t start = 0;
    std::string key;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || !DecodeKey(line.substr(0, tab), key)) continue;
        // Another page of the site may have left something that is not one of our numbers.
        const std::string_view number = line.substr(tab + 1);
        int value = 0;
        auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || stop != number.data() + number.size()) {
            Log::Error("saved values: local storage item " + prefix + std::string(line.substr(0, tab)) +
                       " is not a whole number; it reads as absent");
            continue;
        }
        values[key] = value;
    }
}

void WebStore::Fail(const std::string& problem) {
    // Once in memory no call reaches the browser again, so this is said once.
    Log::Error("saved values: the browser's local storage " +
               std::string(isStorageBacked ? "refused a write" : "cannot be used") + " (" + problem +
               "); progress is kept for this visit only");
    isStorageBacked = false;
}

int WebStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

bool WebStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void WebStore::WriteInt(const std::string& key, int value) {
    values[key] = value;
    if (!isStorageBacked) return;
    if (char* problem = SortwellStorageWrite(prefix.c_str(), key.c_str(), std::to_string(value).c_str()))
        Fail(TakeText(problem));
}

void WebStore::DeleteKey(const std::string& key) {
    values.erase(key);
    if (!isStorageBacked) return;
    if (char* problem = SortwellStorageWrite(prefix.c_str(), key.c_str(), nullptr)) Fail(TakeText(problem));
}

} // namespace Engine::Backend

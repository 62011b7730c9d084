#include "engine/backend/web/WebStore.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace {

// The item's text (an empty text when there is none yet) and its length in bytes, which a
// character NUL inside the text does not cut short; null when storage cannot be read, with the
// reason in *problem. The caller frees both.
EM_JS(char*, SortwellStorageRead, (const char* itemName, int* length, char** problem), {
    const give = function(text, size) {
        const out = _malloc(size + 1);
        stringToUTF8(text, out, size + 1);
        return out;
    };
    try {
        const text = window.localStorage.getItem(UTF8ToString(itemName));
        const value = text === null ? "" : text;
        const size = lengthBytesUTF8(value);
        HEAP32[length >> 2] = size;
        return give(value, size);
    } catch (e) {
        const message = String(e && e.name ? e.name + ": " + e.message : e);
        HEAP32[problem >> 2] = give(message, lengthBytesUTF8(message));
        return 0;
    }
});

// Replaces the item's text; 0 on success, else a message the caller frees.
EM_JS(char*, SortwellStorageWrite, (const char* itemName, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(itemName), UTF8ToString(text));
        return 0;
    } catch (e) {
        const message = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(message) + 1;
        const out = _malloc(size);
        stringToUTF8(message, out, size);
        return out;
    }
});

// Another page of the site changed the item (or cleared the site's storage): the browser tells
// every other page, never the one that wrote.
EM_JS(void, SortwellStorageListen, (const char* itemName, void* store), {
    const name = UTF8ToString(itemName);
    const listeners = Module.sortwellStorageListeners || (Module.sortwellStorageListeners = new Map());
    const listener = function(event) {
        if (event.storageArea === window.localStorage && (event.key === null || event.key === name))
            _SortwellStorageChanged(store);
    };
    listeners.set(store, listener);
    window.addEventListener("storage", listener);
});

EM_JS(void, SortwellStorageStopListening, (void* store), {
    const listeners = Module.sortwellStorageListeners;
    if (!listeners || !listeners.has(store)) return;
    window.removeEventListener("storage", listeners.get(store));
    listeners.delete(store);
});

std::string TakeText(char* text) {
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

std::string TakeText(char* text, int length) {
    std::string copy(text, static_cast<size_t>(length));
    std::free(text);
    return copy;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Everything but letters, digits and "-_." as %XX, so neither separator occurs in a key.
std::string EncodeKey(const std::string& key) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : key) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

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

extern "C" {
// The storage event's way back into the store that listens.
EMSCRIPTEN_KEEPALIVE void SortwellStorageChanged(Engine::Backend::WebStore* store) { store->FollowOtherPage(); }
}

namespace Engine::Backend {

WebStore::WebStore(std::string item) : item(std::move(item)) {
    Load();
    if (IsStorageBacked) SortwellStorageListen(this->item.c_str(), this);
}

WebStore::~WebStore() { SortwellStorageStopListening(this); }

std::string WebStore::Format(const std::map<std::string, int>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += EncodeKey(key) + "\t" + std::to_string(value) + "\n";
    return text;
}

std::map<std::string, int> WebStore::Parse(const std::string& text, std::string& problem) {
    std::map<std::string, int> values;
    size_t start = 0;
    std::string key;
    int line = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view entry(text.data() + start, end - start);
        start = end + 1;
        ++line;
        const size_t tab = entry.find('\t');
        const std::string_view number = tab == std::string_view::npos ? std::string_view() : entry.substr(tab + 1);
        int value = 0;
        auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (tab == std::string_view::npos || !DecodeKey(entry.substr(0, tab), key) || number.empty() ||
            error != std::errc() || stop != number.data() + number.size()) {
            if (problem.empty()) problem = "line " + std::to_string(line) + " is not a key and a whole number";
            continue;
        }
        values[key] = value;
    }
    return values;
}

bool WebStore::Read(std::map<std::string, int>& stored, std::string& unreadable) {
    char* problem = nullptr;
    int length = 0;
    char* text = SortwellStorageRead(item.c_str(), &length, &problem);
    if (!text) {
        Log::Error("saved values: the browser's local storage cannot be used (" + TakeText(problem) +
                   "); progress is kept for this visit only");
        IsStorageBacked = false;
        return false;
    }
    stored = Parse(TakeText(text, length), unreadable);
    return true;
}

void WebStore::Load() {
    IsStorageBacked = true;
    std::string unreadable;
    if (!Read(values, unreadable)) return;
    if (!unreadable.empty())
        Log::Error("saved values: local storage item " + item + ": " + unreadable + "; that value reads as absent");
}

void WebStore::FollowOtherPage() {
    // In memory the visit keeps what it has; what the other page saved stays saved.
    if (!IsStorageBacked) return;
    std::map<std::string, int> stored;
    std::string unreadable;
    if (!Read(stored, unreadable) || stored == values) return;
    values = std::move(stored);
    onChangedElsewhere.Raise();
}

bool WebStore::Change(const std::function<void(std::map<std::string, int>&)>& change) {
    if (!IsStorageBacked) return false;
    // What another page saved since this one last looked is taken up first, so a write changes
    // only its own keys and never undoes the other page's.
    std::map<std::string, int> next;
    std::string unreadable;
    if (!Read(next, unreadable)) return false;
    change(next);
    char* problem = SortwellStorageWrite(item.c_str(), Format(next).c_str());
    if (problem) {
        // Once in memory no call reaches the browser again, so this is said once.
        Log::Error("saved values: the browser's local storage refused a write (" + TakeText(problem) +
                   "); progress is kept for this visit only");
        IsStorageBacked = false;
        return false;
    }
    values = std::move(next);
    return true;
}

int WebStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

bool WebStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void WebStore::WriteInt(const std::string& key, int value) {
    // Kept in memory even when the browser refuses: the run goes on with it.
    if (!Change([&](std::map<std::string, int>& next) { next[key] = value; })) values[key] = value;
}

bool WebStore::WriteInts(const std::vector<Entry>& entries) {
    // One item, one call: the batch is kept whole or not at all.
    return Change([&](std::map<std::string, int>& next) {
        for (const Entry& entry : entries) next[entry.key] = entry.value;
    });
}

void WebStore::DeleteKey(const std::string& key) {
    if (!Change([&](std::map<std::string, int>& next) { next.erase(key); })) values.erase(key);
}

} // namespace Engine::Backend

/*
 * Stores through the virtual write hooks first and raises onWrite second, so listeners can already
 * read the new value.
 */
#include "engine/store/KeyValueStore.h"

namespace Engine {

void KeyValueStore::SetInt(const std::string& key, int value) {
    WriteInt(key, value);
    onWrite.Raise(key, value);
}

bool KeyValueStore::SetInts(const std::vector<Entry>& entries) {
    if (!CanSave()) {
        // Nothing here can fail half-way: each value only goes into memory.
        for (const Entry& entry : entries) WriteInt(entry.key, entry.value);
    } else if (!WriteInts(entries)) {
        return false;
    }
    // Raised once the whole batch is stored: a listener called for the first entry already reads
    // the last.
    for (const Entry& entry : entries) onWrite.Raise(entry.key, entry.value);
    return true;
}

bool KeyValueStore::WriteInts(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) WriteInt(entry.key, entry.value);
    return true;
}

} // namespace Engine

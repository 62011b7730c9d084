/*
 * Keeps the values in one hash map, where a later write to a key replaces the earlier one.
 */
#include "engine/store/MemoryStore.h"

namespace Engine {

int MemoryStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    // A stored 0 is returned as 0, even with a default of 5.
    return it == values.end() ? defaultValue : it->second;
}

bool MemoryStore::HasKey(const std::string& key) const { return values.contains(key); }

void MemoryStore::DeleteKey(const std::string& key) { values.erase(key); }

void MemoryStore::WriteInt(const std::string& key, int value) { values[key] = value; }

} // namespace Engine

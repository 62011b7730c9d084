#pragma once
#include <string>
#include <unordered_map>

#include "engine/store/KeyValueStore.h"

namespace Engine::Backend {

// Saved values in the page's local storage: one item per key, under a prefix of the game's own
// so other pages of the same site keep theirs. Every write is handed to the browser before
// SetInt returns, so a reload or a closed tab keeps it.
//
// Storage that is missing, refused (private modes, blocked cookies) or full logs one error line
// and the store goes on in memory with the values it had, as the desktop's does; what was saved
// before stays where it was.
class WebStore : public KeyValueStore {
public:
    static constexpr const char* DefaultPrefix = "sortwell:";

    explicit WebStore(std::string prefix = DefaultPrefix);

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;

    // False once the store has fallen back to memory.
    bool IsStorageBacked() const { return isStorageBacked; }

protected:
    void WriteInt(const std::string& key, int value) override;

private:
    void Load();
    void Fail(const std::string& problem);

    std::string prefix;
    bool isStorageBacked = false;
    // Every value, read once at start, so reads never touch the browser and keep working after
    // a failure.
    std::unordered_map<std::string, int> values;
};

} // namespace Engine::Backend

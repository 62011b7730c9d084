#pragma once
#include <string>
#include <unordered_map>

#include "engine/store/KeyValueStore.h"

namespace Engine {

// A store that lasts as long as the process: the default, and the stand-in for tests.
class MemoryStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;

protected:
    void WriteInt(const std::string& key, int value) override;

private:
    std::unordered_map<std::string, int> values;
};

} // namespace Engine

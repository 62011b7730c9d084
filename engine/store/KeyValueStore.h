#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Engine {

// Named 32-bit integers kept between runs. Reads never write: a key that was never set reads
// as the default the caller gives, and stays absent.
class KeyValueStore {
public:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    virtual ~KeyValueStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    void SetInt(const std::string& key, int value);
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Asks for everything written to reach permanent storage; stores that keep each write as
    // it is made have nothing left to do.
    virtual void Flush() {}

    // Raised after every SetInt, with the key and the value written.
    Event<const std::string&, int> onWrite;

protected:
    virtual void WriteInt(const std::string& key, int value) = 0;
};

} // namespace Engine

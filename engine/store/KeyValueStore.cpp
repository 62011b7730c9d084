#include "engine/store/KeyValueStore.h"

namespace Engine {

void KeyValueStore::SetInt(const std::string& key, int value) {
    WriteInt(key, value);
    onWrite.Raise(key, value);
}

} // namespace Engine

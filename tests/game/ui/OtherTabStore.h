#pragma once
#include <string>

#include "engine/store/MemoryStore.h"

namespace UiKit {

// A store shared with another tab of the game: ChangeElsewhere saves a value as that tab would,
// without this tab's write event, and tells of it as the browser's storage event does.
class OtherTabStore : public Engine::MemoryStore {
public:
    void ChangeElsewhere(const std::string& key, int value) {
        MemoryStore::WriteInt(key, value);
        onChangedElsewhere.Raise();
    }
};

} // namespace UiKit

#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/store/KeyValueStore.h"

namespace Engine {

class World;

// The world's key-value store: in memory by default; a back end installs the one that
// lasts between runs.
class StoreService : public FrameSystem {
public:
    explicit StoreService(World& world);
    ~StoreService() override;

    KeyValueStore& Store() { return *store; }
    // Replaces the store (null restores an empty memory store). The old one is flushed first.
    void SetStore(std::unique_ptr<KeyValueStore> newStore);

    // The current store's writes, whichever store that is; listeners stay across SetStore.
    Event<const std::string&, int> onWrite;
    // The current store's values were changed by something else (another tab of the game):
    // raised once, at the start of the next frame, however many changes came in between, so
    // listeners run inside a frame like everything else of the game.
    Event<> onChangedElsewhere;

    void OnFrame(FramePhase phase) override;

private:
    std::unique_ptr<KeyValueStore> store;
    Connection forwarding;
    Connection changesElsewhere;
    bool IsChangedElsewhere = false;
};

} // namespace Engine

#include "engine/store/StoreService.h"

#include <utility>

#include "engine/store/MemoryStore.h"

namespace Engine {

StoreService::StoreService(World& /*world*/) { SetStore(nullptr); }

StoreService::~StoreService() {
    forwarding.Disconnect();
    changesElsewhere.Disconnect();
    if (store) store->Flush();
}

void StoreService::SetStore(std::unique_ptr<KeyValueStore> newStore) {
    forwarding.Disconnect();
    if (store) store->Flush();
    store = newStore ? std::move(newStore) : std::make_unique<MemoryStore>();
    forwarding = store->onWrite.Add([this](const std::string& key, int value) { onWrite.Raise(key, value); });
    changesElsewhere.Disconnect();
    // A new store's values are read by whoever installs it; only later changes count.
    IsChangedElsewhere = false;
    changesElsewhere = store->onChangedElsewhere.Add([this] { IsChangedElsewhere = true; });
}

void StoreService::OnFrame(FramePhase phase) {
    // The browser tells of another tab's writes between frames, when no game code runs.
    if (phase != FramePhase::Input || !IsChangedElsewhere) return;
    IsChangedElsewhere = false;
    onChangedElsewhere.Raise();
}

} // namespace Engine

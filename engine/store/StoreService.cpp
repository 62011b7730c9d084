#include "engine/store/StoreService.h"

#include <utility>

#include "engine/store/MemoryStore.h"

namespace Engine {

StoreService::StoreService(World& /*world*/) { SetStore(nullptr); }

StoreService::~StoreService() {
    forwarding.Disconnect();
    if (store) store->Flush();
}

void StoreService::SetStore(std::unique_ptr<KeyValueStore> newStore) {
    forwarding.Disconnect();
    if (store) store->Flush();
    store = newStore ? std::move(newStore) : std::make_unique<MemoryStore>();
    forwarding = store->onWrite.Add([this](const std::string& key, int value) { onWrite.Raise(key, value); });
}

} // namespace Engine

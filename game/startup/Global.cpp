/*
 * The first holder to wake claims the shared slot; a later one returns before it changes the slot
 * or the flag.
 */
#include "game/startup/Global.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Sortwell {

void Global::Awake() {
    if (instance) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    instance = this;
    GetGameObject().MarkPersistent();
    IsInitialized = true;
}

void Global::Init() { IsInitialized = true; }

} // namespace Sortwell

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
    isInitialized = true;
}

void Global::Init() { isInitialized = true; }

} // namespace Sortwell

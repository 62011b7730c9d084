/*
 * Swaps the main camera's field of view on construction and restores it on destruction, so
 * measurements belong inside the object's scope.
 */
#include "content/SettledCamera.h"

#include "engine/render/Camera.h"
#include "game/board/SortwellGameManager.h"

namespace Sortwell {

SettledCamera::SettledCamera(Engine::World& world) : camera(Engine::Camera::Main(world)) {
    if (!camera || world.ScreenWidth() <= 0 || world.ScreenHeight() <= 0) {
        // A null camera also tells the destructor that there is nothing to restore.
        camera = nullptr;
        return;
    }
    shownFieldOfView = camera->fieldOfView;
    camera->fieldOfView = SortwellGameManager::FittedFieldOfView(world.ScreenWidth(), world.ScreenHeight());
}

SettledCamera::~SettledCamera() {
    if (camera) camera->fieldOfView = shownFieldOfView;
}

} // namespace Sortwell

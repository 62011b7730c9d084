#pragma once
#include "engine/core/World.h"

namespace Engine {
class Camera;
}

namespace Sortwell {

// While it lives, the main camera shows the view its field-of-view tween ends on, so whatever
// is measured meanwhile is where the board comes to rest and not where it stands this frame.
// The shown value is put back when it goes. Does nothing without a main camera.
class SettledCamera {
public:
    explicit SettledCamera(Engine::World& world);
    ~SettledCamera();
    SettledCamera(const SettledCamera&) = delete;
    SettledCamera& operator=(const SettledCamera&) = delete;

private:
    Engine::Camera* camera = nullptr;
    float shownFieldOfView = 0.0f;
};

} // namespace Sortwell

/*
 * Turns an object's position and rotation, together with the lens settings, into pixel rays, pixel
 * positions and the two drawing matrices, and keeps a per-world list from which the main camera is
 * picked. Rays, pixel positions and the projection all go through UsableLens and Aspect, so bad
 * settings get the same defaults in each and picking agrees with drawing. Enabling a camera
 * appends it to the Registry and disabling removes it, so list order is enabling order.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
constexpr float DefaultFieldOfView = 60.0f;
constexpr float DefaultNearClip = 0.3f;
constexpr float DefaultFarClip = 1000.0f;
const std::string MainCameraTag = "PrimaryCamera";
} // namespace

Camera::Registry::~Registry() {
    // A camera outliving the registry would otherwise reach into freed memory from OnDisable or
    // its destructor.
    for (Camera* c : cameras) c->registry = nullptr;
}

Camera::~Camera() {
    // Normally OnDisable has already let go; this covers objects freed without callbacks.
    if (registry) std::erase(registry->cameras, this);
}

void Camera::OnEnable() {
    Registry& r = GetWorld().Service<Registry>();
    if (registry == &r) return;
    registry = &r;
    r.cameras.push_back(this);
}

void Camera::OnDisable() {
    if (!registry) return;
    std::erase(registry->cameras, this);
    registry = nullptr;
}

Camera* Camera::Main(World& world) {
    Registry* r = world.FindService<Registry>();
    if (!r || r->cameras.empty()) return nullptr;
    for (Camera* c : r->cameras)
        if (c->GetGameObject().tag == MainCameraTag) return c;
    return r->cameras.front();
}

std::vector<Camera*> Camera::All(World& world) {
    Registry* r = world.FindService<Registry>();
    // A copy, so enabling or disabling cameras while walking the result does not disturb the walk.
    return r ? r->cameras : std::vector<Camera*>{};
}

Camera::Lens Camera::UsableLens() const {
    Lens lens{fieldOfView, nearPlane, farPlane};
    // Both ranges are tested by negation so that NaN, which fails every ordered comparison, counts
    // as bad.
    bool isFovBad = !(fieldOfView > 0.0f && fieldOfView < 180.0f);
    bool isClipBad = !(nearPlane > 0.0f && farPlane > nearPlane && std::isfinite(farPlane));
    if (isFovBad) lens.fieldOfView = DefaultFieldOfView;
    // The planes are replaced as a pair, because one default beside one set value can still be out
    // of order: for -1 .. 0.2, mending only the near plane would give 0.3 .. 0.2.
    if (isClipBad) {
        lens.nearClip = DefaultNearClip;
        lens.farClip = DefaultFarClip;
    }
    if (!isFovBad && !isClipBad) {
        // A good lens re-arms the report, so the same bad value is logged again if it returns
        // later.
        HasReportedBadLens = false;
        return lens;
    }
    // Once per bad setting, not once per frame of it.
    Lens asSet{fieldOfView, nearPlane, farPlane};
    // NaN never equals itself; without the second clause a NaN setting would be logged on every
    // call.
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    bool isSameAsReported = HasReportedBadLens && same(asSet.fieldOfView, reportedLens.fieldOfView) &&
                            same(asSet.nearClip, reportedLens.nearClip) && same(asSet.farClip, reportedLens.farClip);
    if (!isSameAsReported) {
        HasReportedBadLens = true;
        reportedLens = asSet;
        std::string problems;
        if (isFovBad) problems = "fieldOfView " + std::to_string(fieldOfView) + " is not between 0 and 180 degrees";
        if (isClipBad) {
            if (!problems.empty()) problems += "; ";
            problems += "clip planes " + std::to_string(nearPlane) + " .. " + std::to_string(farPlane) +
                        " need 0 < near < far";
        }
        Log::Error("Camera on " + GetGameObject().name + ": " + problems + "; using the defaults");
    }
    return lens;
}

float Camera::Aspect() const {
    const World& w = GetWorld();
    return static_cast<float>(w.ScreenWidth()) / static_cast<float>(w.ScreenHeight());
}

Ray Camera::PixelToRay(glm::vec2 pixel) const {
    Lens lens = UsableLens();
    const World& w = GetWorld();
    // Maps 0 .. width to -1 .. 1: on a screen 800 wide, pixel 600 gives 0.5.
    glm::vec2 ndc(pixel.x / static_cast<float>(w.ScreenWidth()) * 2.0f - 1.0f,
                  pixel.y / static_cast<float>(w.ScreenHeight()) * 2.0f - 1.0f);
    // Half the view's height at depth 1; 90 degrees gives 1. The angle is vertical, so only x is
    // widened by the aspect below.
    float tanHalf = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    // In the camera's own axes, the pixel's point at depth 1.
    glm::vec3 local(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
    const GameObject& object = GetGameObject();
    glm::quat rotation = object.Rotation();
    // The start uses `local` before it is normalised: its z is 1, so scaled by nearClip it lies on
    // the near plane for off-centre pixels too.
    return Ray{object.Position() + rotation * (local * lens.nearClip), glm::normalize(rotation * local)};
}

glm::vec3 Camera::WorldToPixel(const glm::vec3& worldPoint) const {
    Lens lens = UsableLens();
    const GameObject& object = GetGameObject();
    glm::vec3 local = glm::inverse(object.Rotation()) * (worldPoint - object.Position());
    float depth = local.z;
    // On the camera's own plane the point has no pixel; keep the result finite.
    float divisor = std::abs(depth) < 1e-7f ? std::copysign(1e-7f, depth) : depth;
    float tanHalf = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    // Undoes PixelToRay. At 90 degrees on an 800 by 800 screen, local (1, 0, 2) gives ndc.x 0.5
    // and so pixel x 600.
    glm::vec2 ndc(local.x / (divisor * tanHalf * Aspect()), local.y / (divisor * tanHalf));
    const World& w = GetWorld();
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(w.ScreenWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(w.ScreenHeight()), depth};
}

glm::mat4 Camera::ViewMatrix() const {
    const GameObject& object = GetGameObject();
    // Reads right to left: move the camera to the origin, then undo its rotation.
    glm::mat4 worldToCamera =
        glm::mat4_cast(glm::inverse(object.Rotation())) * glm::translate(glm::mat4(1.0f), -object.Position());
    // The camera looks along its +z; eye space looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * worldToCamera;
}

glm::mat4 Camera::ProjectionMatrix() const {
    Lens lens = UsableLens();
    // The named variant fixes handedness and depth range, which in plain glm::perspective follow
    // GLM's configuration macros.
    return glm::perspectiveRH_NO(glm::radians(lens.fieldOfView), Aspect(), lens.nearClip, lens.farClip);
}

} // namespace Engine

#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ray.h"

namespace Engine {

class World;

// A perspective view of the world from its object's position and rotation (the object's scale
// plays no part).
//
// Orientation: the camera looks along its object's local +z, with local +x to the right of the
// screen and local +y up. An unrotated camera therefore sees world x growing from left to right
// and world y growing upwards, so a layout made with x increasing to the right (the board's,
// for one) reads left to right on screen.
//
// Screen space: pixels, origin at the bottom-left corner of the screen, x to the right and y
// up; the centre is (width / 2, height / 2) and the top-right corner (width, height). The
// screen size is the world's (ScreenWidth / ScreenHeight), and so is the aspect ratio.
//
// Matrices, for drawing: ViewMatrix maps world space to the usual right-handed eye space
// (x right, y up, looking down -z, so the camera's +z becomes -z); ProjectionMatrix maps eye
// space to clip space with depth from -1 at the near plane to +1 at the far plane, and
// normalised device coordinates (-1, -1) at the bottom-left screen corner and (1, 1) at the
// top right. Mapping NDC to pixels as pixel = (ndc + 1) / 2 * size puts every point exactly
// where WorldToPixel says.
class Camera : public Component {
public:
    // Vertical field of view in degrees, between 0 and 180 exclusive.
    float fieldOfView = 60.0f;
    // Distances along the view direction; 0 < near < far.
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    // The colour the view is cleared to before drawing; unset, nothing is cleared and the
    // camera draws over what is already on screen.
    std::optional<glm::vec4> backgroundColor;

    ~Camera() override;

    // The ray from the near plane through a pixel, with a unit direction; hit distances
    // count from the near plane, so nothing closer than it can be hit.
    Ray PixelToRay(glm::vec2 pixel) const;
    // x, y: the pixel the point appears at; z: its depth along the view direction from the
    // camera, in world units. Points behind the camera have a negative z (and mirrored x, y).
    glm::vec3 WorldToPixel(const glm::vec3& worldPoint) const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // Width over height of the screen.
    float Aspect() const;

    // The camera to view the world through: the first active, enabled camera whose object is
    // tagged "PrimaryCamera", else the first active, enabled camera, else null. "First" means
    // enabled earliest among those still enabled.
    static Camera* Main(World& world);
    // Every active, enabled camera, enabled earliest first.
    static std::vector<Camera*> All(World& world);

    // Keeps the world's enabled cameras, so finding the main one costs a short list walk.
    class Registry : public FrameSystem {
    public:
        explicit Registry(World&) {}
        ~Registry() override;
        Registry(const Registry&) = delete;
        Registry& operator=(const Registry&) = delete;

    private:
        friend class Camera;
        std::vector<Camera*> cameras;
    };

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    struct Lens {
        float fieldOfView;
        float nearClip;
        float farClip;
    };
    // The settings, with bad values replaced by the defaults (each bad setting reported once).
    Lens UsableLens() const;

    Registry* registry = nullptr;
    mutable bool HasReportedBadLens = false;
    mutable Lens reportedLens{};
};

} // namespace Engine

#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace Sortwell {

// Tools for putting the board's meshes together out of the engine's basic shapes. A mesh made
// of parts draws each part with its own material slot (part i with slot i).
class MeshKit {
public:
    struct Piece {
        Engine::Mesh mesh;
        glm::mat4 transform{1.0f};
    };

    static glm::mat4 At(const glm::vec3& offset);
    static glm::mat4 At(const glm::vec3& offset, float yawDegrees);

    // One mesh whose part i holds the pieces of parts[i], each moved by its transform.
    static Engine::Mesh Combine(const std::vector<std::vector<Piece>>& parts);
    // Two parts of one mesh: the triangles for which `isSecond` holds (given the triangle's
    // centre and the way it faces) make part 1, the others part 0.
    static Engine::Mesh Split(const Engine::Mesh& mesh,
                              const std::function<bool(const glm::vec3& centre, const glm::vec3& facing)>& isSecond);
    // A prism standing on the xz plane: a convex outline (x, z) raised from `bottom` to `top`.
    static Engine::Mesh Extrude(const std::vector<glm::vec2>& outline, float bottom, float top);
    // A closed cylinder along y from `bottom` to `top`.
    static Engine::Mesh Disc(float radius, float bottom, float top, int segments = 24);
    // A rounded box by its extent rather than its centre.
    static Engine::Mesh Slab(const glm::vec3& min, const glm::vec3& max, float radius);
};

} // namespace Sortwell

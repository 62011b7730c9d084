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

    // A closed, convex shape on the xz plane: its points in order round it, each with the way
    // the side faces there (outward, unit length). Curves share their normals between
    // neighbouring sides, so they shade round; hard corners carry each point twice.
    struct Outline {
        std::vector<glm::vec2> points;
        std::vector<glm::vec2> normals;
    };

    static glm::mat4 At(const glm::vec3& offset);
    static glm::mat4 At(const glm::vec3& offset, float yawDegrees);

    // One mesh whose part i holds the pieces of parts[i], each moved by its transform.
    static Engine::Mesh Combine(const std::vector<std::vector<Piece>>& parts);
    // Two parts of one mesh: the triangles for which `isSecond` holds (given the triangle's
    // centre and the way it faces) make part 1, the others part 0.
    static Engine::Mesh Split(const Engine::Mesh& mesh,
                              const std::function<bool(const glm::vec3& centre, const glm::vec3& facing)>& isSecond);

    // Outlines (x, z). A rectangle whose corners are quarter circles of `cornerSegments` steps;
    // a radius of 0 gives hard corners.
    static Outline RoundedRect(const glm::vec2& min, const glm::vec2& max, float radius, int cornerSegments);
    static Outline Circle(float radius, int segments);
    // Straight sides between the given corners.
    static Outline Polygon(const std::vector<glm::vec2>& corners);

    // The board is only ever seen from above, so these shapes have no underside: the camera
    // never looks up at a face, and every triangle saved there is one more for the cups.
    //
    // An outline raised from `bottom` to `top`: sides and a flat top, the top edge cut back by
    // `bevel` so it catches the light.
    static Engine::Mesh Block(const Outline& outline, float bottom, float top, float bevel = 0.0f);
    // A dish: outside walls from `bottom` to `top` (top edge bevelled), a flat rim from the outer
    // outline in to the inner one (which must have as many points), inside walls down to a flat
    // floor at `floor`.
    static Engine::Mesh Basin(const Outline& outer, const Outline& inner, float bottom, float floor, float top,
                              float bevel = 0.0f);
    // One flat face at height y, facing up.
    static Engine::Mesh Plate(const glm::vec2& min, const glm::vec2& max, float y);
    // A one-part mesh without the triangles that face down.
    static Engine::Mesh WithoutUnderside(const Engine::Mesh& mesh);
    // A one-part mesh keeping only the triangles for which `isKept` holds.
    static Engine::Mesh Keep(const Engine::Mesh& mesh,
                             const std::function<bool(const glm::vec3& centre, const glm::vec3& facing)>& isKept);
};

} // namespace Sortwell

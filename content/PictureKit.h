#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace Sortwell {

// The one home of the pictures the game draws in code: the distance functions shapes are
// made of, and the painter that turns a function of the point into a sprite.
//
// Points are in the picture's own pixels, x to the right and y down from the top-left corner
// (the order of a sprite's rows). Distances are signed: negative inside, in those pixels.
class PictureKit {
public:
    // --- distances ---
    static float Circle(glm::vec2 p, glm::vec2 centre, float radius);
    // Turned by `tilt` radians about its centre.
    static float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii, float tilt = 0.0f);
    // A box of half-size `half` with corners rounded by `radius`.
    static float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
    // To the segment a-b itself (never negative).
    static float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
    static float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
    // A convex polygon given clockwise on screen: the largest distance outside an edge.
    static float Convex(glm::vec2 p, std::initializer_list<glm::vec2> corners);
    // Any closed outline, filled even-odd.
    static float Outline(glm::vec2 p, const std::vector<glm::vec2>& corners);
    // A stroke along a circle, `width` wide, between -spread and +spread radians of +x.
    static float Arc(glm::vec2 p, glm::vec2 centre, float radius, float width, float spread);
    // How much of a pixel a shape covers, from its distance at the pixel's centre.
    static float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }

    // --- painting ---
    // What a picture shows at a point: straight colour, alpha in w.
    using ColourAt = std::function<glm::vec4(glm::vec2)>;

    // A `width` x `height` picture of `colourAt`. With one sample the colour is taken at each
    // pixel's centre (for functions that smooth their own edges); with more, a pixel whose four
    // corners agree takes their colour and only pixels on an edge are sampled `samples` x
    // `samples`, averaged by opacity so soft edges do not darken.
    static Engine::SpritePtr Paint(const std::string& name, int width, int height, int samples, const ColourAt& colourAt);
    // The same picture, painted the first time a back end draws it rather than now; its pixels
    // are given back once uploaded (see Engine::Sprite). For pictures a run may never show.
    static Engine::SpritePtr PaintLater(const std::string& name, int width, int height, int samples, ColourAt colourAt);
    // A white shape of `distance`, for images that tint their picture; painted on first use.
    static Engine::SpritePtr PaintShape(const std::string& name, int width, int height, int samples,
                                        const std::function<float(glm::vec2)>& distance);
    // The picture of that name painted by `paint` the first time it is asked for, the same one
    // after: the scene is rebuilt for every level and pictures are made once a run.
    static Engine::SpritePtr Kept(const std::string& name, const std::function<Engine::SpritePtr()>& paint);
};

} // namespace Sortwell

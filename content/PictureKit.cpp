/*
 * Draws sprites from formulas. The shape functions give a point's distance to a shape, negative
 * inside it, except Segment, which measures to a bare line and doesn't go below 0. Paint asks a
 * colour function about points across the picture and turns the answers into RGBA bytes.
 * PaintLater wraps the same work in a painter to be run afterwards, PaintShape builds on that to
 * make a white silhouette from a distance function, and Kept holds finished sprites by name.
 */
#include "content/PictureKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace Sortwell {

float PictureKit::Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float PictureKit::Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii, float tilt) {
    const glm::vec2 d = p - centre;
    const float cs = std::cos(tilt), sn = std::sin(tilt);
    // Turns the point back by `tilt`, so that the ellipse's own axes line up with x and y.
    const glm::vec2 local{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
    // The sign is exact but the distance is only an estimate off the short axis: with radii (4,
    // 2), the point (6, 0) gives 1 though it is 2 away.
    return (glm::length(local / radii) - 1.0f) * std::min(radii.x, radii.y);
}

float PictureKit::Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    // `half` includes the rounding: the box is shrunk by `radius` here and grown again by the
    // subtraction below. For half (5, 3) and radius 1, the point (5, 0) gives q = (1, -2) and a
    // distance of 0, right on the edge.
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float PictureKit::Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // Clamping holds the nearest point between the ends. From (0, 0) to (10, 0), the point (13, 4)
    // gives 1.3, cut to 1, and so a distance of 5. The two ends must differ, as their squared
    // distance is the divisor.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

float PictureKit::Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) { return Segment(p, a, b) - radius; }

float PictureKit::Convex(glm::vec2 p, std::initializer_list<glm::vec2> corners) {
    float distance = -1e9f;
    const glm::vec2* points = corners.begin();
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % count];
        const glm::vec2 edge = glm::normalize(b - a);
        // Clockwise on a screen whose y runs down, the outside lies to the left of each edge.
        const glm::vec2 outward{edge.y, -edge.x};
        // The farthest-out edge decides, so a point is inside only if it is behind all of them.
        // Past a corner the result falls short of the true distance, but its sign holds.
        distance = std::max(distance, glm::dot(p - a, outward));
    }
    return distance;
}

float PictureKit::Outline(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    bool inside = false;
    float nearest = 1e9f;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const glm::vec2 a = corners[i], b = corners[j];
        nearest = std::min(nearest, Segment(p, a, b));
        // Counts the sides crossed on the way from p towards +x; an odd number means inside, so
        // hollows in the shape and either corner order work. The uneven comparison counts a corner
        // level with p once where the outline passes through that height, and rules out level
        // sides before the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

float PictureKit::Arc(glm::vec2 p, glm::vec2 centre, float radius, float width, float spread) {
    const glm::vec2 d = p - centre;
    const float ring = std::abs(glm::length(d) - radius) - width * 0.5f;
    // Dropping the sign mirrors the arc about the +x direction, so `spread` is the angle to each
    // side of it: a quarter of pi covers 90 degrees in all.
    const float angle = std::abs(std::atan2(d.y, d.x));
    const float past = (angle - spread) * radius; // roughly the distance past the arc's ends
    return std::max(ring, past);
}

Engine::SpritePtr PictureKit::Paint(const std::string& name, int width, int height, int samples, const ColourAt& colourAt) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = name;
    sprite->width = std::max(width, 0);
    sprite->height = std::max(height, 0);
    sprite->pixels.resize(static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4);
    samples = std::max(samples, 1);
    // The corners of every pixel, once each: most pixels of a picture lie wholly in one colour.
    std::vector<glm::vec4> corners;
    const int cornersWide = width + 1;
    // Neighbouring pixels share these answers: a 100 by 100 picture asks 10201 times instead of
    // 40000. With one sample per pixel the grid isn't needed.
    if (samples > 1) {
        corners.resize(static_cast<size_t>(cornersWide) * static_cast<size_t>(height + 1));
        for (int y = 0; y <= height; ++y)
            for (int x = 0; x <= width; ++x)
                corners[static_cast<size_t>(y * cornersWide + x)] = colourAt({float(x), float(y)});
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec4 colour;
            if (samples == 1) {
                colour = colourAt({float(x) + 0.5f, float(y) + 0.5f});
            } else {
                const size_t c = static_cast<size_t>(y * cornersWide + x);
                const glm::vec4 first = corners[c];
                // Four equal corners settle the pixel without sampling inside it, so a detail that
                // falls between the corners and touches none is not drawn.
                if (first == corners[c + 1] && first == corners[c + static_cast<size_t>(cornersWide)] &&
                    first == corners[c + static_cast<size_t>(cornersWide) + 1]) {
                    colour = first;
                } else {
                    // Summed weighted by opacity, so a soft edge keeps its colour.
                    glm::vec4 sum(0.0f);
                    for (int sy = 0; sy < samples; ++sy)
                        for (int sx = 0; sx < samples; ++sx) {
                            const glm::vec4 s = colourAt({float(x) + (float(sx) + 0.5f) / float(samples),
                                                          float(y) + (float(sy) + 0.5f) / float(samples)});
                            sum += glm::vec4(glm::vec3(s) * s.a, s.a);
                        }
                    // Dividing by the summed opacity undoes the weighting. With 2 by 2 samples,
                    // one opaque red and three clear, the pixel is full red at opacity 0.25. A sum
                    // of 0 has no colour to recover.
                    colour = sum.a > 0.0f ? glm::vec4(glm::vec3(sum) / sum.a, sum.a / float(samples * samples))
                                          : glm::vec4(0.0f);
                }
            }
            std::uint8_t* out = &sprite->pixels[static_cast<size_t>((y * width + x) * 4)];
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[k], 0.0f, 1.0f) * 255.0f));
        }
    return sprite;
}

Engine::SpritePtr PictureKit::PaintLater(const std::string& name, int width, int height, int samples,
                                         ColourAt colourAt) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = name;
    sprite->width = std::max(width, 0);
    sprite->height = std::max(height, 0);
    // The size is known at once, while the pixels wait for this call. The painter owns copies of
    // its inputs, but anything `colourAt` refers to must still exist when it runs.
    sprite->painter = [name, width, height, samples, colourAt = std::move(colourAt)] {
        return std::move(Paint(name, width, height, samples, colourAt)->pixels);
    };
    return sprite;
}

Engine::SpritePtr PictureKit::PaintShape(const std::string& name, int width, int height, int samples,
                                         const std::function<float(glm::vec2)>& distance) {
    // Only the sign is used, so the estimated distances above are good enough; a point exactly on
    // the edge counts as outside.
    return PaintLater(name, width, height, samples,
                      [distance](glm::vec2 p) { return distance(p) < 0.0f ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.0f); });
}

Engine::SpritePtr PictureKit::Kept(const std::string& name, const std::function<Engine::SpritePtr()>& paint) {
    static std::map<std::string, Engine::SpritePtr> kept;
    // The name alone is the key: a second call with the same name gets the first picture, whatever
    // its `paint` would draw. A null result isn't kept as an answer, so the next call tries again.
    Engine::SpritePtr& picture = kept[name];
    if (!picture) picture = paint();
    return picture;
}

} // namespace Sortwell

/*
 * Builds the outline of each belt kind from the shared pitch and width, and turns it into boxes
 * for the load check. Of holds the one table of shapes, made on its first call and unchanged
 * afterwards. Boxes reads the body strips from that table and adds the arrow, while Area is a
 * fixed box in world units.
 */
#include "game/level/BeltFootprint.h"

#include <array>
#include <utility>

namespace Sortwell {

namespace {

constexpr float Pitch = BeltFootprint::Pitch;
constexpr float HalfWidth = BeltFootprint::HalfWidth;
constexpr float Inset = BeltFootprint::CoverInset;

std::vector<glm::vec2> Straight(int count) {
    std::vector<glm::vec2> places;
    for (int i = 0; i < count; ++i) places.push_back({0.0f, Pitch * float(i)});
    return places;
}

// The last place is at Pitch * (count - 1), and the strip runs HalfWidth past it: 8 places end at
// 0.6 * 7 + 0.4 = 4.6, 12 places at 7.0.
BeltFootprint::Shape MakeStraight(std::string name, int count) {
    const float end = Pitch * float(count - 1) + HalfWidth;
    return {std::move(name),
            Straight(count),
            {{-HalfWidth, HalfWidth, -HalfWidth, end}},
            {{-HalfWidth + Inset, HalfWidth - Inset, -HalfWidth + Inset, end - Inset}}};
}

// The second strip begins where the first one's side ends (x = 0.4), so the body has no gap or
// overlap at the corner. The covers are inset on outer edges but still meet, at x = 0.3.
BeltFootprint::Shape MakeL() {
    // Five places up the left arm, then five to the right along the top.
    std::vector<glm::vec2> places = Straight(5);
    for (int k = 1; k <= 5; ++k) places.push_back({Pitch * float(k), Pitch * 4.0f});
    const float top = Pitch * 4.0f;
    const float right = Pitch * 5.0f + HalfWidth;
    return {"L",
            std::move(places),
            {{-HalfWidth, HalfWidth, -HalfWidth, top + HalfWidth}, {HalfWidth, right, top - HalfWidth, top + HalfWidth}},
            {{-HalfWidth + Inset, HalfWidth - Inset, -HalfWidth + Inset, top + HalfWidth - Inset},
             {HalfWidth - Inset, right - Inset, top - HalfWidth + Inset, top + HalfWidth - Inset}}};
}

BeltFootprint::Shape MakeU() {
    // Up the left arm, two across the top, and back down the right arm towards the camera.
    std::vector<glm::vec2> places = Straight(5);
    const float top = Pitch * 4.0f;
    const float rightX = Pitch * 3.0f;
    places.push_back({Pitch, top});
    places.push_back({Pitch * 2.0f, top});
    // Counts down from the top, so the places stay in row order: z runs 2.4, 1.8, 1.2, 0.6, 0.
    for (int k = 0; k < 5; ++k) places.push_back({rightX, top - Pitch * float(k)});
    return {"U",
            std::move(places),
            {{-HalfWidth, HalfWidth, -HalfWidth, top + HalfWidth},
             {HalfWidth, rightX - HalfWidth, top - HalfWidth, top + HalfWidth},
             {rightX - HalfWidth, rightX + HalfWidth, -HalfWidth, top + HalfWidth}},
            {{-HalfWidth + Inset, HalfWidth - Inset, -HalfWidth + Inset, top + HalfWidth - Inset},
             {HalfWidth - Inset, rightX - HalfWidth + Inset, top - HalfWidth + Inset, top + HalfWidth - Inset},
             {rightX - HalfWidth + Inset, rightX + HalfWidth - Inset, -HalfWidth + Inset, top + HalfWidth - Inset}}};
}

} // namespace

const BeltFootprint::Shape& BeltFootprint::Of(TypeConveyorBelt type) {
    // The order must follow the values of TypeConveyorBelt, since the value is the index.
    static const std::array<Shape, ConveyorBeltKindCount> shapes{MakeStraight("Straight", 8), MakeStraight("Long", 12),
                                                                 MakeL(), MakeU()};
    const auto index = static_cast<size_t>(type);
    // A value beyond the table gets the first shape instead of reading outside the array.
    return shapes[index < shapes.size() ? index : 0];
}

std::vector<BoardBox> BeltFootprint::Boxes(TypeConveyorBelt type) {
    std::vector<BoardBox> boxes;
    for (const Strip& strip : Of(type).body)
        boxes.push_back({{strip.minX, SurfaceHeight - BodyDepth, strip.minZ}, {strip.maxX, SurfaceHeight, strip.maxZ}});
    // The arrow must stay last: the load check tells arrow from body by that position.
    boxes.push_back({ArrowCentre - 0.5f * ArrowSize, ArrowCentre + 0.5f * ArrowSize});
    return boxes;
}

BoardBox BeltFootprint::Area() { return {{-5.0f, -0.2f, -11.0f}, {5.0f, 2.2f, -0.5f}}; }

} // namespace Sortwell

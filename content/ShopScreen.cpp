/*
 * Builds the shop panel under the canvas as two pages: upgrades, and a collection of items reached
 * from them. Build creates the panel and the empty item page, then has each page filled by its own
 * function; those functions attach the game's shop components and hand them the texts, sprites,
 * buttons and sounds they work on. Item pictures, frames and the highlight ring are described as
 * layered shapes on a unit square and turned into sprites that are kept in function statics, so
 * later builds reuse them. Click handlers hold Engine::Ref handles and test them before use.
 */
#include "content/ShopScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "content/Palette.h"
#include "content/PictureKit.h"
#include "content/ScreenKit.h"
#include "content/ToneSynth.h"
#include "content/UiStyle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/LevelTypes.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ShopButton.h"
#include "game/ui/ShopCtr.h"
#include "game/ui/ShopManager.h"
#include "game/ui/UIShopBtn.h"

namespace Sortwell {

namespace {

using Engine::GameObject;
using UISystems::TYPELEVEL;
using UISystems::UIManager;

constexpr glm::vec2 Centre = ScreenKit::Centre;
constexpr glm::vec2 TopLeft = ScreenKit::TopLeft;
constexpr glm::vec2 TopRight = ScreenKit::TopRight;
constexpr float BarY = ScreenKit::BarY;

constexpr int ItemPrice = 10;   // the starting balance pays for exactly one unlock
constexpr int RewardAmount = 25;
constexpr int PreviewPixels = 256;
// Half the preview size, so 128 pixels. The grid frames and the highlight ring are painted at this
// size too.
constexpr int IconPixels = PreviewPixels / 2;
const char* const CloseGlyph = "\u2715";
const char* const PlayGlyph = "\u25B6";

// ---------------------------------------------------------------------------------------------
// Pictures. Shapes are laid out on a unit square (x right, y down) and painted at any pixel
// size with 3 x 3 samples on their edges, so an icon and its preview are the same drawing.

// A region of the unit square and the box (x0, y0, x1, y1) that holds it, so painting only
// visits the pixels the shape can touch.
struct Shape {
    // Asked only after the point has passed the box test when painting, but Minus and Union call
    // it directly without looking at the part's own box. It must therefore give the right answer
    // for points outside the box as well.
    std::function<bool(float, float)> inside;
    // May be larger than the shape at the cost of speed, but never smaller: whatever lies outside
    // the box is not painted. The default covers the whole unit square.
    glm::vec4 box{0.0f, 0.0f, 1.0f, 1.0f};
};

// A picture built up in layers of shapes, each painted over the ones before.
struct Painter {
    int size;
    // Kept back to front. A shadow has to be filled before the object that stands on it, and a
    // highlight after the surface it lies on.
    std::vector<std::pair<Shape, glm::vec4>> layers;

    explicit Painter(int pixelSize) : size(pixelSize) {}

    void Fill(const Shape& shape, glm::vec4 color) { layers.emplace_back(shape, color); }

    // The layers at `pixels` square (the picture's own size unless asked otherwise): the same
    // drawing at any size, since the shapes lie on the unit square. Painted when first shown:
    // most runs never open the item shop.
    Engine::SpritePtr ToSprite(const std::string& name, int pixels = 0) const {
        if (pixels <= 0) pixels = size;
        const float n = static_cast<float>(pixels);
        // The painting happens later, possibly after this Painter is gone, so the closure owns its
        // own copy of the layers. Shapes filled after this call do not reach a sprite that has
        // already been made, and copies of the closure share one list.
        auto drawing = std::make_shared<const std::vector<std::pair<Shape, glm::vec4>>>(layers);
        return PictureKit::PaintLater(name, pixels, pixels, 3, [drawing, n](glm::vec2 p) {
            // Pixel positions become unit-square positions here. At 256 pixels, p.x = 128 gives
            // 0.5, and at 128 pixels p.x = 64 gives the same 0.5, which is why one set of shapes
            // serves both sizes.
            const float x = p.x / n, y = p.y / n;
            glm::vec4 out(0.0f);
            for (const auto& [shape, color] : *drawing) {
                const glm::vec4& box = shape.box;
                if (x < box.x || x > box.z || y < box.y || y > box.w || !shape.inside(x, y)) continue;
                const float a = color.a;
                // Ordinary "over" blending with colours that are not premultiplied by alpha. A
                // layer of alpha 0.5 over an existing 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and the
                // new colour then weighs 0.5 / 0.75, two thirds of the result. Over an empty pixel
                // the layer's own colour comes through unchanged.
                const float outA = a + out.a * (1.0f - a);
                // Both the layer and what lies below are fully transparent here; going on would
                // divide by zero.
                if (outA <= 0.0f) continue;
                out = glm::vec4((glm::vec3(color) * a + glm::vec3(out) * out.a * (1.0f - a)) / outA, outA);
            }
            return out;
        });
    }
};

// Scales the offset from the centre by each radius, which turns the test into one against a unit
// circle. Both radii must be above zero because they are divisors.
Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                const float dx = (x - cx) / rx, dy = (y - cy) / ry;
                return dx * dx + dy * dy <= 1.0f;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}
Shape Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }
Shape RoundRect(float x0, float y0, float x1, float y1, float r) {
    return {[=](float x, float y) {
                if (x < x0 || x > x1 || y < y0 || y > y1) return false;
                // Finds the nearest point of the rectangle shrunk by r and accepts points within r
                // of it, so only the corners are rounded. In RoundRect(0.3, 0.44, 0.7, 0.76, 0.05)
                // the point (0.31, 0.45) clamps to (0.35, 0.49); its squared distance 0.0032
                // exceeds 0.0025, so it is cut off. The radius must not exceed half the shorter
                // side, since std::clamp needs ordered bounds. With r = 0 the result is a plain
                // rectangle.
                const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
                return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            },
            {x0, y0, x1, y1}};
}
// Even-odd fill of a closed outline.
Shape Polygon(std::vector<glm::vec2> points) {
    // Starts inside out, so that the first point on the unit square replaces all four bounds. With
    // no points it stays inside out, no pixel passes the box test, and nothing is painted.
    glm::vec4 box{1.0f, 1.0f, 0.0f, 0.0f};
    for (glm::vec2 point : points) box = {std::min(box.x, point.x), std::min(box.y, point.y), std::max(box.z, point.x), std::max(box.w, point.y)};
    return {[points = std::move(points)](float x, float y) {
                bool inside = false;
                // Starting j at the last point makes the closing edge, from last to first, part of
                // the walk. Callers need not repeat the first point.
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const glm::vec2 a = points[i], b = points[j];
                    // Counts the edges crossed by a ray going right from the point; an odd count
                    // means inside. For a square from 0.2 to 0.8, the point (0.5, 0.5) crosses one
                    // edge and (0.1, 0.5) crosses two. The first comparison treats a shared corner
                    // as belonging to one side only, and it rejects horizontal edges before the
                    // division by b.y - a.y could be by zero.
                    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
                }
                return inside;
            },
            box};
}
Shape Minus(Shape a, Shape b) {
    // Taking b away cannot make the shape reach further, so a's box still holds the result.
    const glm::vec4 box = a.box;
    return {[a = std::move(a.inside), b = std::move(b.inside)](float x, float y) { return a(x, y) && !b(x, y); }, box};
}
Shape Union(std::vector<Shape> parts) {
    // Grows from an inside-out box to cover the box of each part, in the same way as Polygon. It
    // has to be worked out before the parts are moved into the closure below.
    glm::vec4 box{1.0f, 1.0f, 0.0f, 0.0f};
    for (const Shape& part : parts)
        box = {std::min(box.x, part.box.x), std::min(box.y, part.box.y), std::max(box.z, part.box.z), std::max(box.w, part.box.w)};
    return {[parts = std::move(parts)](float x, float y) {
                for (const Shape& part : parts)
                    if (part.inside(x, y)) return true;
                return false;
            },
            box};
}
std::vector<glm::vec2> StarPoints(float cx, float cy, float outer, float inner, int points) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Begins a quarter turn back from the x axis, which points up because y runs down, then
        // goes round in half steps between tips. Five points give ten vertices 36 degrees apart,
        // alternating outer and inner radius. With centre (0.5, 0.53) and outer radius 0.44, the
        // first tip is at (0.5, 0.09).
        const float angle = -1.5707963f + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back({cx + std::cos(angle) * r, cy + std::sin(angle) * r});
    }
    return out;
}

glm::vec4 Colour(TypeColor color) { return Palette::ColorMaterial(color)->color; }
// Scales the colour towards black, while Lighter moves each channel by the fraction f of its
// distance to 1: with f = 0.45, a channel of 0.2 becomes 0.56. Both leave alpha alone.
glm::vec4 Darker(glm::vec4 c, float f = 0.72f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
glm::vec4 Lighter(glm::vec4 c, float f = 0.45f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }
constexpr glm::vec4 Shadow{0.05f, 0.08f, 0.2f, 0.22f};
constexpr glm::vec4 Rim{0.97f, 0.97f, 0.95f, 1.0f};

void GroundShadow(Painter& p, float cx, float cy, float rx) { p.Fill(Ellipse(cx, cy, rx, rx * 0.22f), Shadow); }

// A cup of the board seen from a little above: a tapering body, a white rim and its opening.
void Cup(Painter& p, float cx, float bottom, float height, glm::vec4 body) {
    // The cup's proportions all follow from its height, so one number resizes it. With bottom 0.82
    // and height 0.62 the top is at 0.2, the half width there about 0.26, and the half width at
    // the base about 0.19.
    const float top = bottom - height;
    const float halfTop = height * 0.42f, halfBottom = height * 0.30f;
    p.Fill(Polygon({{cx - halfTop, top}, {cx + halfTop, top}, {cx + halfBottom, bottom}, {cx - halfBottom, bottom}}),
           body);
    // Rounds off the straight lower edge of the body, which would otherwise look flat from this
    // angle.
    p.Fill(Ellipse(cx, bottom, halfBottom, height * 0.07f), body);
    // A light stripe down the body.
    p.Fill(Polygon({{cx - halfTop * 0.62f, top}, {cx - halfTop * 0.38f, top}, {cx - halfBottom * 0.3f, bottom},
                    {cx - halfBottom * 0.55f, bottom}}),
           Lighter(body, 0.35f));
    // Painted after the stripe so that it covers the stripe's upper end. The darker opening goes
    // on last, slightly smaller and lower, and leaves the rim showing as a ring around it.
    p.Fill(Ellipse(cx, top, halfTop, height * 0.12f), Rim);
    p.Fill(Ellipse(cx, top + height * 0.01f, halfTop * 0.8f, height * 0.085f), Darker(body, 0.55f));
}

// A tray: a coloured block with a row of white seats.
void Tray(Painter& p, float cx, float cy, float width, glm::vec4 body, const std::vector<glm::vec4>& seats) {
    const float h = width * 0.42f;
    // The same block as the top face, moved down by 12 percent of its height and darkened. The top
    // face covers all but a strip at the bottom, which reads as thickness.
    p.Fill(RoundRect(cx - width / 2, cy - h / 2 + h * 0.12f, cx + width / 2, cy + h / 2 + h * 0.12f, h * 0.25f),
           Darker(body));
    p.Fill(RoundRect(cx - width / 2, cy - h / 2, cx + width / 2, cy + h / 2, h * 0.25f), body);
    const int n = static_cast<int>(seats.size());
    const float pitch = width * 0.86f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // Seats share the middle 86 percent of the width, each centred in its own slot. For width
        // 0.8 and three seats the pitch is about 0.229, so the centres fall at cx - 0.229, cx and
        // cx + 0.229.
        const float sx = cx - width * 0.43f + pitch * (static_cast<float>(i) + 0.5f);
        p.Fill(Circle(sx, cy, pitch * 0.36f), Rim);
        p.Fill(Circle(sx, cy + pitch * 0.03f, pitch * 0.26f), seats[static_cast<size_t>(i)]);
    }
}

void DrawItem(Painter& p, int index) {
    const glm::vec4 red = Colour(TypeColor::Red), green = Colour(TypeColor::Green), blue = Colour(TypeColor::Blue),
                    pink = Colour(TypeColor::Pink), purple = Colour(TypeColor::Purple),
                    orange = Colour(TypeColor::Orange), yellow = Colour(TypeColor::Yellow);
    // The index is the item's identity: the same number selects its icon, its preview and its grid
    // cell. Reordering the cases changes which picture belongs to which item.
    switch (index) {
    case 0: // the red cup every player starts with
        GroundShadow(p, 0.5f, 0.84f, 0.26f);
        Cup(p, 0.5f, 0.82f, 0.62f, red);
        break;
    case 1:
        GroundShadow(p, 0.5f, 0.84f, 0.26f);
        Cup(p, 0.5f, 0.82f, 0.62f, blue);
        break;
    case 2:
        GroundShadow(p, 0.5f, 0.76f, 0.4f);
        Tray(p, 0.5f, 0.54f, 0.8f, green, {Rim, Rim, Rim});
        break;
    case 3: { // a gold star
        p.Fill(Polygon(StarPoints(0.5f, 0.53f, 0.44f, 0.2f, 5)), Darker(orange, 0.95f));
        p.Fill(Polygon(StarPoints(0.5f, 0.53f, 0.36f, 0.16f, 5)), yellow);
        p.Fill(Polygon(StarPoints(0.44f, 0.46f, 0.1f, 0.045f, 5)), Lighter(yellow, 0.7f));
        break;
    }
    case 4: { // a heart
        auto heart = [](float cx, float cy, float s) -> Shape {
            // Two overlapping circles make the lobes and a triangle pointing down makes the tip.
            // All offsets scale with s, so the larger darker heart below shows as an outline
            // around the smaller one.
            return Union({Circle(cx - s * 0.5f, cy - s * 0.2f, s * 0.56f), Circle(cx + s * 0.5f, cy - s * 0.2f, s * 0.56f),
                          Polygon({{cx - s * 1.02f, cy - s * 0.05f}, {cx + s * 1.02f, cy - s * 0.05f}, {cx, cy + s * 1.15f}})});
        };
        p.Fill(heart(0.5f, 0.48f, 0.36f), Darker(pink, 0.8f));
        p.Fill(heart(0.5f, 0.47f, 0.3f), pink);
        p.Fill(Ellipse(0.36f, 0.36f, 0.07f, 0.045f), Lighter(pink, 0.7f));
        break;
    }
    case 5: // a purple top hat
        GroundShadow(p, 0.5f, 0.84f, 0.38f);
        p.Fill(Ellipse(0.5f, 0.78f, 0.4f, 0.09f), Darker(purple));
        p.Fill(RoundRect(0.27f, 0.2f, 0.73f, 0.78f, 0.04f), purple);
        p.Fill(Ellipse(0.5f, 0.2f, 0.23f, 0.05f), Lighter(purple, 0.25f));
        p.Fill(RoundRect(0.27f, 0.58f, 0.73f, 0.68f, 0.0f), yellow);
        p.Fill(RoundRect(0.32f, 0.26f, 0.37f, 0.56f, 0.025f), Lighter(purple, 0.3f));
        break;
    case 6: // an orange crown with jewels
        GroundShadow(p, 0.5f, 0.82f, 0.36f);
        p.Fill(Polygon({{0.14f, 0.3f}, {0.32f, 0.5f}, {0.5f, 0.22f}, {0.68f, 0.5f}, {0.86f, 0.3f}, {0.8f, 0.76f},
                        {0.2f, 0.76f}}),
               orange);
        p.Fill(RoundRect(0.2f, 0.66f, 0.8f, 0.78f, 0.03f), Darker(orange, 0.85f));
        // One jewel for each outer tip and one for the middle tip, which stands higher. Comparing
        // floats for equality works here because x is taken from the same literal, 0.5f.
        for (float x : {0.14f, 0.5f, 0.86f}) p.Fill(Circle(x, x == 0.5f ? 0.21f : 0.29f, 0.05f), yellow);
        p.Fill(Circle(0.5f, 0.56f, 0.06f), red);
        p.Fill(Circle(0.32f, 0.62f, 0.04f), blue);
        p.Fill(Circle(0.68f, 0.62f, 0.04f), green);
        break;
    case 7: // three cups side by side
        GroundShadow(p, 0.5f, 0.82f, 0.42f);
        Cup(p, 0.24f, 0.8f, 0.4f, red);
        Cup(p, 0.76f, 0.8f, 0.4f, green);
        // Painted last, and a little larger and lower than the other two, so it overlaps them and
        // appears to stand in front.
        Cup(p, 0.5f, 0.84f, 0.46f, blue);
        break;
    case 8: { // a gem
        const glm::vec4 gem = Lighter(blue, 0.25f);
        p.Fill(Polygon({{0.2f, 0.36f}, {0.34f, 0.2f}, {0.66f, 0.2f}, {0.8f, 0.36f}, {0.5f, 0.84f}}), Darker(gem, 0.8f));
        p.Fill(Polygon({{0.2f, 0.36f}, {0.8f, 0.36f}, {0.5f, 0.84f}}), gem);
        p.Fill(Polygon({{0.34f, 0.2f}, {0.66f, 0.2f}, {0.58f, 0.36f}, {0.42f, 0.36f}}), Lighter(gem, 0.55f));
        p.Fill(Polygon({{0.42f, 0.36f}, {0.58f, 0.36f}, {0.5f, 0.84f}}), Lighter(gem, 0.3f));
        break;
    }
    case 9: // a swirl lollipop
        p.Fill(RoundRect(0.47f, 0.5f, 0.53f, 0.92f, 0.03f), Rim);
        p.Fill(Circle(0.5f, 0.38f, 0.3f), pink);
        p.Fill(Minus(Circle(0.5f, 0.38f, 0.22f), Circle(0.5f, 0.38f, 0.15f)), Rim);
        p.Fill(Circle(0.5f, 0.38f, 0.07f), Rim);
        p.Fill(Ellipse(0.39f, 0.26f, 0.06f, 0.035f), Lighter(pink, 0.8f));
        break;
    case 10: { // a trophy
        const glm::vec4 gold = yellow, edge = Darker(orange, 0.95f);
        GroundShadow(p, 0.5f, 0.88f, 0.28f);
        // The handles are full rings filled before the bowl, which then hides their inner parts
        // and leaves only the loops on either side.
        p.Fill(Minus(Circle(0.24f, 0.36f, 0.12f), Circle(0.24f, 0.36f, 0.07f)), edge);
        p.Fill(Minus(Circle(0.76f, 0.36f, 0.12f), Circle(0.76f, 0.36f, 0.07f)), edge);
        p.Fill(Polygon({{0.24f, 0.16f}, {0.76f, 0.16f}, {0.7f, 0.5f}, {0.56f, 0.6f}, {0.44f, 0.6f}, {0.3f, 0.5f}}),
               gold);
        p.Fill(Ellipse(0.5f, 0.16f, 0.26f, 0.05f), Lighter(gold, 0.5f));
        p.Fill(RoundRect(0.45f, 0.58f, 0.55f, 0.74f, 0.0f), edge);
        p.Fill(RoundRect(0.3f, 0.72f, 0.7f, 0.86f, 0.03f), Darker(purple, 0.9f));
        p.Fill(Polygon(StarPoints(0.5f, 0.36f, 0.09f, 0.04f, 5)), Lighter(gold, 0.8f));
        break;
    }
    default: // a grey tray with four bright seats
        GroundShadow(p, 0.5f, 0.74f, 0.44f);
        Tray(p, 0.5f, 0.52f, 0.86f, Colour(TypeColor::none), {red, yellow, blue, pink});
        break;
    }
}

// Covers cases 0 to 10 of DrawItem plus its default. Raising this without adding a case repeats
// the grey tray, and the grid below has room for three rows of four.
constexpr int ItemCount = 12;

// Two lists in step: entry i of each shows item i.
struct ItemPictures {
    std::vector<Engine::SpritePtr> icons;
    std::vector<Engine::SpritePtr> previews;
};

// Each item is drawn once and painted at preview size and at the grid's icon size.
const ItemPictures& Items() {
    // Runs on the first call only. The palette colours are read and copied into the shapes at that
    // moment, so a later change to the palette would not show in these pictures.
    static const ItemPictures pictures = [] {
        ItemPictures made;
        for (int i = 0; i < ItemCount; ++i) {
            Painter painter(PreviewPixels);
            DrawItem(painter, i);
            made.previews.push_back(painter.ToSprite("Item" + std::to_string(i) + "Preview"));
            made.icons.push_back(painter.ToSprite("Item" + std::to_string(i), IconPixels));
        }
        return made;
    }();
    return pictures;
}

// The frames of the grid: an owned item sits on a light card, a locked one behind a padlock.
Engine::SpritePtr FrameSprite(bool owned) {
    static Engine::SpritePtr lockedFrame, ownedFrame;
    // Refers to one of the two cached sprites, so the assignment at the end fills the right one
    // and the next call with the same argument returns early.
    Engine::SpritePtr& sprite = owned ? ownedFrame : lockedFrame;
    if (sprite) return sprite;
    Painter p(IconPixels);
    if (owned) {
        p.Fill(RoundRect(0.02f, 0.05f, 0.98f, 0.99f, 0.16f), UiStyle::GoldEdge);
        p.Fill(RoundRect(0.02f, 0.01f, 0.98f, 0.94f, 0.16f), UiStyle::Card);
        p.Fill(RoundRect(0.08f, 0.06f, 0.92f, 0.5f, 0.12f), glm::vec4(1.0f, 0.93f, 0.7f, 0.55f));
    } else {
        const glm::vec4 slate = Palette::Cover()->color, lid = Palette::CoverLid()->color;
        p.Fill(RoundRect(0.02f, 0.05f, 0.98f, 0.99f, 0.16f), Darker(slate, 0.75f));
        p.Fill(RoundRect(0.02f, 0.01f, 0.98f, 0.94f, 0.16f), slate);
        // The padlock's shackle is a rounded block with a narrower one cut out of it. The cut
        // reaches the bottom edge, leaving two legs, whose lower ends the lock body painted next
        // covers.
        p.Fill(Minus(RoundRect(0.36f, 0.22f, 0.64f, 0.58f, 0.14f), RoundRect(0.42f, 0.28f, 0.58f, 0.58f, 0.08f)), lid);
        p.Fill(RoundRect(0.3f, 0.44f, 0.7f, 0.76f, 0.05f), lid);
        p.Fill(Circle(0.5f, 0.57f, 0.045f), Darker(slate, 0.8f));
        p.Fill(RoundRect(0.485f, 0.58f, 0.515f, 0.68f, 0.01f), Darker(slate, 0.8f));
    }
    sprite = p.ToSprite(owned ? "ItemFrameOwned" : "ItemFrameLocked");
    return sprite;
}

// The highlight round an item: a white ring, shown faint or bright through the image's alpha.
Engine::SpritePtr ContourSprite() {
    static Engine::SpritePtr sprite;
    if (sprite) return sprite;
    Painter p(IconPixels);
    p.Fill(Minus(RoundRect(0.0f, 0.0f, 1.0f, 1.0f, 0.18f), RoundRect(0.05f, 0.05f, 0.95f, 0.95f, 0.14f)), UiStyle::White);
    sprite = p.ToSprite("ItemContour");
    return sprite;
}

// ---------------------------------------------------------------------------------------------

Engine::Image& Picture(Engine::World& world, GameObject& parent, const std::string& name, Engine::SpritePtr sprite,
                       glm::vec2 position, glm::vec2 size) {
    GameObject& object = world.CreateObject(name, &parent);
    UiStyle::Place(object, Centre, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = std::move(sprite);
    // These pictures lie on top of buttons; as pointer targets they could catch the clicks meant
    // for the button underneath.
    image.IsPointerTarget = false;
    return image;
}

// A round button in the top-right corner that closes what it sits on.
Engine::Button& CloseButton(Engine::World& world, GameObject& parent, const std::string& name, std::function<void()> action) {
    Engine::Button& button = UiStyle::RaisedButton(world, parent, name, CloseGlyph, TopRight, {-100.0f, BarY},
                                             glm::vec2(130.0f), UiStyle::Ribbon, UiStyle::RibbonEdge, std::move(action));
    if (auto* caption = button.GetGameObject().GetComponentInChildren<Engine::Text>()) caption->fontSize = 70.0f;
    return button;
}

// A coin with a price beside it, centred on a point of a button face.
Engine::Text& PriceTag(Engine::World& world, GameObject& parent, glm::vec2 position, float height, glm::vec4 ink) {
    // The tag holds the coin and the text, all sized from height: at 80 the coin is 62.4 across
    // and the price text is placed 154.4 from the tag's left edge. The text is returned empty, and
    // each caller stores it in the component that needs to show a price.
    GameObject& tag = world.CreateObject("PriceTag", &parent);
    UiStyle::Place(tag, Centre, position, {height * 2.6f, height});
    const float coin = height * 0.78f;
    Engine::Image& rim = UiStyle::Panel(world, tag, "Coin", {0.0f, 0.5f}, {coin * 0.5f, 0.0f}, glm::vec2(coin), UiStyle::GoldEdge, coin * 0.5f);
    UiStyle::Panel(world, rim.GetGameObject(), "Face", Centre, {0.0f, 2.0f}, glm::vec2(coin * 0.72f), UiStyle::Gold, coin * 0.36f);
    UiStyle::Label(world, rim.GetGameObject(), "Mark", "$", Centre, {0.0f, 1.0f}, glm::vec2(coin * 0.72f), coin * 0.5f, UiStyle::GoldEdge);
    Engine::Text& price = UiStyle::Label(world, tag, "Price", "", {0.0f, 0.5f}, {coin + height * 1.15f, 0.0f},
                                   {height * 2.2f, height}, height * 0.74f, ink);
    price.IsBold = true;
    price.alignment = Engine::Alignment::MiddleLeft;
    return price;
}

struct UpgradeKind {
    const char* buttonName;
    const char* title;
    const char* glyph;
    TYPELEVEL type;
    float price;
    glm::vec4 colour;
};

void BuildUpgradePanel(Engine::World& world, GameObject& panel, UIManager& ui, GameObject& itemShop) {
    GameObject& upgrades = UiStyle::Filling(world, panel, "UpgradePanel");
    auto& shopCtr = upgrades.AddComponent<UISystems::ShopCtr>();

    CloseButton(world, upgrades, "CloseShopButton", ScreenKit::Call(ui, &UIManager::CloseShop));
    UiStyle::Label(world, upgrades, "UpgradeTitle", "Upgrades", Centre, {0.0f, 640.0f}, {900.0f, 150.0f}, 110.0f).IsBold = true;

    Engine::Image& card = UiStyle::Panel(world, upgrades, "Card", Centre, {0.0f, 40.0f}, {940.0f, 940.0f}, UiStyle::Card, 60.0f);
    // Listed from top to bottom as the rows appear. The loop below runs to a literal 4, so a new
    // entry needs that limit raised and space found on the card.
    const UpgradeKind kinds[] = {
        {"UpgradeEnergyButton", "Energy", "\u26A1", TYPELEVEL::LEVELEnergy, 10.0f, Colour(TypeColor::Yellow)},
        {"UpgradeHpButton", "Health", "\u2665", TYPELEVEL::LEVELHp, 25.9f, Colour(TypeColor::Red)},
        {"UpgradeDmgButton", "Power", "\u2694", TYPELEVEL::LEVELDmg, 15.5f, Colour(TypeColor::Purple)},
        {"UpgradeIncomeButton", "Income", "$", TYPELEVEL::LEVELIncome, 40.0f, Colour(TypeColor::Green)},
    };
    const glm::vec4 faint{UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.6f};
    for (int i = 0; i < 4; ++i) {
        const UpgradeKind& kind = kinds[i];
        // Row centres come out at 330, 115, -100 and -315. With rows 190 high, that leaves a gap
        // of 25 between them.
        const float y = 330.0f - static_cast<float>(i) * 215.0f;
        GameObject& row = world.CreateObject(std::string(kind.title) + "Upgrade", &card.GetGameObject());
        UiStyle::Place(row, Centre, {0.0f, y}, {860.0f, 190.0f});
        UiStyle::Panel(world, row, "Band", Centre, {0.0f, 0.0f}, {860.0f, 190.0f}, glm::vec4(UiStyle::Ink.r, UiStyle::Ink.g, UiStyle::Ink.b, 0.05f), 40.0f);
        Engine::Image& badge = UiStyle::Panel(world, row, "Badge", {0.0f, 0.5f}, {100.0f, 0.0f}, glm::vec2(140.0f), Darker(kind.colour, 0.85f), 70.0f);
        UiStyle::Panel(world, badge.GetGameObject(), "Face", Centre, {0.0f, 5.0f}, glm::vec2(124.0f), kind.colour, 62.0f);
        UiStyle::Label(world, badge.GetGameObject(), "Glyph", kind.glyph, Centre, {0.0f, 4.0f}, glm::vec2(124.0f), 84.0f);
        Engine::Text& title = UiStyle::Label(world, row, "Title", kind.title, {0.0f, 0.5f}, {340.0f, 26.0f}, {300.0f, 80.0f}, 62.0f, UiStyle::Ink);
        title.alignment = Engine::Alignment::MiddleLeft;
        title.IsBold = true;
        Engine::Text& level = UiStyle::Label(world, row, "Level", "Lv 1", {0.0f, 0.5f}, {340.0f, -42.0f}, {300.0f, 64.0f}, 48.0f, faint);
        level.alignment = Engine::Alignment::MiddleLeft;

        auto& upgrade = row.AddComponent<UISystems::UIShopBtn>();
        upgrade._type = kind.type;
        upgrade._price = kind.price;
        upgrade._textLevel = &level;
        // The button's handler outlives this function, so it captures a Ref instead of the local
        // reference and does nothing when Get() returns null.
        Engine::Ref<UISystems::UIShopBtn> target = &upgrade;
        Engine::Button& buy = UiStyle::RaisedButton(world, row, kind.buttonName, "", {1.0f, 0.5f}, {-165.0f, 0.0f},
                                              {290.0f, 140.0f}, UiStyle::Gold, UiStyle::GoldEdge, [target] {
                                                  if (UISystems::UIShopBtn* button = target.Get()) button->Buy();
                                              });
        // Dereferenced without a check, so it relies on RaisedButton giving the button a child
        // named "Face". Parenting the price tag to that child makes it part of the button face.
        GameObject& face = *buy.GetGameObject().FindChild("Face");
        upgrade._textPrice = &PriceTag(world, face, {0.0f, 0.0f}, 80.0f, UiStyle::Ink);
        // Adds the finished row to the controller, in the same order as the table.
        shopCtr.uIShopBtns.push_back(&upgrade);
    }

    // Into the item shop, and back to the upgrades whenever the panel is next opened.
    Engine::Ref<GameObject> upgradesRef = &upgrades, itemShopRef = &itemShop;
    UiStyle::RaisedButton(world, upgrades, "ItemShopButton", "Collection", Centre, {0.0f, -600.0f}, {700.0f, 170.0f},
                    UiStyle::Ribbon, UiStyle::RibbonEdge, [upgradesRef, itemShopRef] {
                        // Swaps the pages so that one is shown while the other is hidden. The item
                        // shop's own close button makes the opposite swap.
                        if (GameObject* shop = itemShopRef.Get()) shop->SetActive(true);
                        if (GameObject* panelPage = upgradesRef.Get()) panelPage->SetActive(false);
                    });
}

void BuildItemShop(Engine::World& world, GameObject& itemShop, UIManager& ui, GameObject& upgrades) {
    auto& shop = itemShop.AddComponent<UISystems::ShopManager>();
    shop.uiManager = &ui;
    shop.itemPrice = ItemPrice;
    shop.rewardAmount = RewardAmount;
    shop.lockedSprite = FrameSprite(false);
    shop.unlockedSprite = FrameSprite(true);
    shop.itemsSprites = Items().icons;

    Engine::Ref<UISystems::ShopManager> shopRef = &shop;
    Engine::Ref<GameObject> upgradesRef = &upgrades, itemShopRef = &itemShop;
    // This button ends up with two click handlers. The one given here asks the manager to close
    // the shop, and the one added below resets the pages; the reset is written to come second.
    Engine::Button& close = CloseButton(world, itemShop, "CloseItemShopButton", [shopRef] {
        if (UISystems::ShopManager* manager = shopRef.Get()) manager->CloseShop();
    });
    // The panel is closed by now; put its pages back so it next opens on the upgrades.
    close.onClick.Add([upgradesRef, itemShopRef] {
        if (GameObject* page = itemShopRef.Get()) page->SetActive(false);
        if (GameObject* page = upgradesRef.Get()) page->SetActive(true);
    });
    UiStyle::Label(world, itemShop, "ItemShopTitle", "Collection", Centre, {0.0f, 700.0f}, {900.0f, 140.0f}, 100.0f).IsBold = true;

    // The stage where the chosen item stands, large.
    Engine::Image& stage = UiStyle::Panel(world, itemShop, "Stage", Centre, {0.0f, 380.0f}, {560.0f, 440.0f},
                                    glm::vec4(1.0f, 1.0f, 1.0f, 0.12f), 70.0f);
    UiStyle::Panel(world, stage.GetGameObject(), "Spot", Centre, {0.0f, -150.0f}, {380.0f, 70.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.14f), 35.0f);
    GameObject& previews = world.CreateObject("RotatingItemParent", &stage.GetGameObject());
    UiStyle::Place(previews, Centre, {0.0f, 10.0f}, {400.0f, 400.0f});
    shop.rotatingItemParent = &previews;
    const auto& previewSprites = Items().previews;
    for (int i = 0; i < ItemCount; ++i) {
        Engine::Image& preview = Picture(world, previews, "Preview" + std::to_string(i), previewSprites[static_cast<size_t>(i)],
                                         {0.0f, 0.0f}, {380.0f, 380.0f});
        // Children are created in item order, so child i is the large picture of item i. Only the
        // first, the red cup, is visible to begin with.
        preview.GetGameObject().SetActive(i == 0);
    }

    // The grid: four to a row.
    GameObject& grid = world.CreateObject("ItemGrid", &itemShop);
    UiStyle::Place(grid, Centre, {0.0f, -230.0f}, {960.0f, 700.0f});
    shop.buttonsParent = &grid;
    constexpr float Cell = 212.0f, Pitch = 236.0f;
    for (int i = 0; i < ItemCount; ++i) {
        // Columns are centred on -354, -118, 118 and 354, and lines on 236, 0 and -236. Cells of
        // 212 at a pitch of 236 stand 24 apart, which leaves 8 between highlight rings that are 16
        // wider than their cells. The whole block is 920 by 684 and fits the 960 by 700 grid.
        const int column = i % 4, line = i / 4;
        GameObject& item = world.CreateObject("ItemButton" + std::to_string(i), &grid);
        UiStyle::Place(item, Centre, {(static_cast<float>(column) - 1.5f) * Pitch, (1.0f - static_cast<float>(line)) * Pitch},
                 glm::vec2(Cell));
        auto& frame = item.AddComponent<Engine::Image>();
        // Each cell is built as locked, whatever the player owns; no saved state is read here. The
        // manager holds both frame sprites for showing the difference.
        frame.sprite = FrameSprite(false);
        auto& button = item.AddComponent<Engine::Button>();
        button.targetGraphic = &frame;
        // A locked frame is drawn locked already; it is not greyed out on top.
        button.disabledTint = glm::vec4(1.0f);
        auto& shopButton = item.AddComponent<UISystems::ShopButton>();
        shopButton.containerImage = &frame;
        // Built without a sprite. The icons are handed to the manager separately, through
        // itemsSprites.
        shopButton.itemImage = &Picture(world, item, "Picture", nullptr, {0.0f, 4.0f}, glm::vec2(Cell * 0.8f));
        Engine::Image& contour = Picture(world, item, "Contour", ContourSprite(), {0.0f, 0.0f}, glm::vec2(Cell + 16.0f));
        contour.color = {1.0f, 1.0f, 1.0f, UISystems::ShopButton::UnselectedAlpha};
        shopButton.contour = &contour;
    }

    // The two offers under the grid.
    Engine::Button& unlock = UiStyle::RaisedButton(world, itemShop, "UnlockRandomButton", "", Centre, {-215.0f, -720.0f},
                                             {500.0f, 200.0f}, UiStyle::Go, UiStyle::GoEdge, [shopRef] {
                                                 if (UISystems::ShopManager* manager = shopRef.Get()) manager->UnlockItem();
                                             });
    GameObject& unlockFace = *unlock.GetGameObject().FindChild("Face");
    UiStyle::Label(world, unlockFace, "Caption", "Random", Centre, {0.0f, 40.0f}, {480.0f, 80.0f}, 64.0f).IsBold = true;
    shop.unlockRandomButton = &unlock;
    // Left blank here, as is the reward amount further down. The manager is given both texts along
    // with itemPrice and rewardAmount.
    shop.unlockRandomPriceText = &PriceTag(world, unlockFace, {0.0f, -42.0f}, 66.0f, UiStyle::White);

    Engine::Button& reward = UiStyle::RaisedButton(world, itemShop, "RewardVideoButton", "", Centre, {265.0f, -720.0f},
                                             {380.0f, 200.0f}, UiStyle::Tool, UiStyle::ToolEdge, [shopRef] {
                                                 if (UISystems::ShopManager* manager = shopRef.Get())
                                                     manager->RewardVideoButtonCallback();
                                             });
    GameObject& rewardFace = *reward.GetGameObject().FindChild("Face");
    UiStyle::Label(world, rewardFace, "Play", PlayGlyph, Centre, {0.0f, 42.0f}, {200.0f, 80.0f}, 60.0f);
    Engine::Text& amount = UiStyle::Label(world, rewardFace, "Amount", "", Centre, {0.0f, -42.0f}, {360.0f, 80.0f}, 66.0f);
    amount.IsBold = true;
    shop.rewardVideoAmountText = &amount;

    // Sounds of the roulette: a short tick per step and a bright chord for the win.
    GameObject& tick = world.CreateObject("RandomSound", &itemShop);
    // The tick and the win each get an object and a source of their own, so giving one its clip
    // leaves the other's alone.
    auto& tickSource = tick.AddComponent<Engine::AudioSource>();
    // Made once a run, like the pictures: the scene is rebuilt for every level.
    static const std::shared_ptr<Engine::AudioClip> tickClip =
        ToneSynth::Sweep("ShopTick", 0.05f, 1900.0f, 1400.0f, 0.35f);
    static const std::shared_ptr<Engine::AudioClip> winClip =
        ToneSynth::Notes("ShopUnlocked", {{0.0f, 0.16f, ToneSynth::Pitch(3)},
                                          {0.08f, 0.16f, ToneSynth::Pitch(7)},
                                          {0.16f, 0.4f, ToneSynth::Pitch(10)},
                                          {0.16f, 0.4f, ToneSynth::Pitch(15)}});
    tickSource.clip = tickClip;
    shop.randomSound = &tickSource;
    GameObject& win = world.CreateObject("UnlockedItemSound", &itemShop);
    auto& winSource = win.AddComponent<Engine::AudioSource>();
    winSource.clip = winClip;
    shop.unlockedItemSound = &winSource;
}

} // namespace

void ShopScreen::Build(Engine::World& world, Engine::GameObject& canvas, UIManager& ui) {
    GameObject& panel = UiStyle::Filling(world, canvas, "ShopPanel");
    UiStyle::Backdrop(world, panel, UiStyle::Night);
    ScreenKit::ColourRow(world, panel, {0.0f, -905.0f}, 70.0f, {48.0f, 14.0f});

    // Created before the upgrades because their "Collection" button needs it as its target. That
    // puts it ahead of them among the panel's children, which is why it is moved to the end
    // afterwards.
    GameObject& itemShop = UiStyle::Filling(world, panel, "ItemShop");
    BuildUpgradePanel(world, panel, ui, itemShop);
    // The upgrades come first; the item shop is a page opened from them.
    itemShop.SetSiblingIndex(panel.ChildCount() - 1);
    // Looks up the upgrades page by the name BuildUpgradePanel gave it, so that call must come
    // first and the two names must stay the same.
    BuildItemShop(world, itemShop, ui, *panel.FindChild("UpgradePanel"));
    itemShop.SetActive(false);

    // One balance for both pages, over them.
    ui.shopCoinsText = &UiStyle::CoinCounter(world, panel, "ShopCoinsText", TopLeft, {200.0f, BarY});
    // This field receives the whole panel object, not the ShopManager component, which sits on the
    // item page.
    ui.shopManager = &panel;
    panel.SetActive(false);
}

} // namespace Sortwell

/*
 * Builds the interface's pieces in code: a builder creates a child object under the given parent,
 * lays it out through Place or Filling, adds its components and returns a reference for the caller
 * to adjust further. The larger pieces are nested from the smaller ones, so a raised button is a
 * lip holding a face, which holds a shine and a caption, and a coin counter is panels and labels
 * inside a pill. Rounded sprites are shared between pieces through one cache.
 */
#include "content/UiStyle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "content/FittedLabel.h"
#include "engine/core/GameObject.h"
#include "game/ui/AnimatedElement.h"

namespace Sortwell {

Engine::SpritePtr UiStyle::Rounded(float radius) {
    static std::map<float, Engine::SpritePtr> cache;
    // A first request inserts a null entry, which is filled through this reference. Later calls
    // with the same radius get the same sprite, so changing a returned sprite changes it for every
    // piece using it; copy it first to vary it.
    Engine::SpritePtr& entry = cache[radius];
    if (!entry) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = "Rounded" + std::to_string(static_cast<int>(radius));
        sprite->cornerRadius = radius;
        entry = std::move(sprite);
    }
    return entry;
}

glm::vec4 UiStyle::TextOn(glm::vec4 face) {
    const auto luminance = [](glm::vec4 c) {
        // Undoes the sRGB curve, since the luminance weights below apply to linear light.
        const auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    // This is the contrast ratio of white against the face, and white is kept while it is at least
    // 3:1. A grey of 0.5 has luminance about 0.21 and ratio about 4, so it gets White; a grey of
    // 0.7 gives about 2.1 and gets Ink. Alpha plays no part.
    return (1.05f / (luminance(face) + 0.05f)) >= 3.0f ? White : Ink;
}

Engine::RectTransform& UiStyle::Place(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // An object that already has a rect is laid out again in place. The pivot is left untouched,
    // so a caller wanting another one sets it on the returned rect.
    auto* rect = object.GetComponent<Engine::RectTransform>();
    if (!rect) rect = &object.AddComponent<Engine::RectTransform>();
    // With both anchors on one point there is no span to stretch over, so sizeDelta is the size
    // itself.
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

Engine::GameObject& UiStyle::Filling(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                     glm::vec4 margins) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.Stretch();
    // Stretched: sizeDelta shrinks the span, anchoredPosition shifts its middle.
    rect.sizeDelta = {-(margins.x + margins.z), -(margins.y + margins.w)};
    // The margins run left, bottom, right, top. A bottom margin of 10 alone shrinks the height by
    // 10 and shifts the middle up by 5, so the top edge stays where it was.
    rect.anchoredPosition = {(margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f};
    return object;
}

Engine::Image& UiStyle::Panel(Engine::World& world, Engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, glm::vec4 color, float radius, bool takesPointer) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    Place(object, anchor, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.color = color;
    if (radius > 0.0f) image.sprite = Rounded(radius);
    image.IsPointerTarget = takesPointer;
    return image;
}

Engine::Image& UiStyle::Backdrop(Engine::World& world, Engine::GameObject& parent, glm::vec4 color) {
    Engine::GameObject& object = Filling(world, parent, "Backdrop");
    auto& image = object.AddComponent<Engine::Image>();
    image.color = color;
    return image;
}

Engine::Text& UiStyle::Label(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                             const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                             float fontSize, glm::vec4 color) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    Place(object, anchor, position, size);
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = Engine::Alignment::MiddleCenter;
    label.color = color;
    // Text leaves the pointer to whatever lies beneath it, which lets a press on a caption reach
    // its button.
    label.IsPointerTarget = false;
    return label;
}

Engine::Button& UiStyle::RaisedButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                      const std::string& caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                      glm::vec4 face, glm::vec4 edge, std::function<void()> action) {
    // Just under half the shorter side, so the ends are nearly full half circles: a 400 by 160
    // button gets 78.
    const float radius = std::min(size.x, size.y) * 0.5f - 2.0f;
    // A height of 160 gives a lip of 14.4, while a height of 80 would give 7.2 and is raised to 8.
    const float lip = std::max(8.0f, size.y * 0.09f);
    Engine::GameObject& object = world.CreateObject(name, &parent);
    Place(object, anchor, position, size);
    // The lip under the face is the part that takes the pointer: it spans the whole button.
    auto& lipImage = object.AddComponent<Engine::Image>();
    lipImage.color = edge;
    lipImage.sprite = Rounded(radius);

    // The bottom margin lifts the face's lower edge and leaves the lip showing beneath it.
    Engine::GameObject& faceObject = Filling(world, object, "Face", {0.0f, lip, 0.0f, 0.0f});
    auto& faceImage = faceObject.AddComponent<Engine::Image>();
    faceImage.color = face;
    faceImage.sprite = Rounded(radius);
    faceImage.IsPointerTarget = false;
    // A soft highlight across the top half of the face. It lies under the top of the caption,
    // so it stays faint enough that a white caption keeps 3:1 on it.
    Engine::GameObject& shine = Filling(world, faceObject, "Shine", {size.x * 0.06f, size.y * 0.52f, size.x * 0.06f, size.y * 0.08f});
    auto& shineImage = shine.AddComponent<Engine::Image>();
    shineImage.color = {1.0f, 1.0f, 1.0f, 0.10f};
    shineImage.sprite = Rounded(std::max(4.0f, radius * 0.5f));
    shineImage.IsPointerTarget = false;

    auto& button = object.AddComponent<Engine::Button>();
    // The button sits on the lip's object, but its target graphic is the face.
    button.targetGraphic = &faceImage;
    button.onClick.Add(std::move(action));
    auto& animated = object.AddComponent<UISystems::AnimatedElement>();
    animated.tweenType = Engine::Ease::OutQuad;
    animated.duration = 0.08f;

    if (!caption.empty()) {
        // The caption is centred on the face, not on the whole button, so it sits half a lip
        // higher. Its font is 46% of the height, 73.6 for a height of 160, and stops growing at
        // 96.
        Engine::Text& text = Label(world, faceObject, "Caption", caption, {0.5f, 0.5f}, {0.0f, 0.0f}, size,
                                   std::min(size.y * 0.46f, 96.0f));
        text.color = TextOn(face);
    }
    return button;
}

Engine::Text& UiStyle::CoinCounter(Engine::World& world, Engine::GameObject& parent, const std::string& labelName,
                                   glm::vec2 anchor, glm::vec2 position, glm::vec4 pill) {
    const glm::vec2 size{280.0f, 100.0f};
    Engine::GameObject& pillObject =
        Panel(world, parent, labelName + "Pill", anchor, position, size, pill, size.y * 0.5f).GetGameObject();
    // Anchored to the pill's left edge, the coin is 84 across with its middle at 50, so it spans 8
    // to 92.
    Engine::Image& coin = Panel(world, pillObject, "Coin", {0.0f, 0.5f}, {size.y * 0.5f, 0.0f}, glm::vec2(size.y - 16.0f),
                                GoldEdge, (size.y - 16.0f) * 0.5f);
    // The face is 66 across and raised by 3, which leaves a rim of 12 below it and 6 above.
    Panel(world, coin.GetGameObject(), "Face", {0.5f, 0.5f}, {0.0f, 3.0f}, glm::vec2(size.y - 34.0f), Gold,
          (size.y - 34.0f) * 0.5f);
    Label(world, coin.GetGameObject(), "Mark", "$", {0.5f, 0.5f}, {0.0f, 2.0f}, glm::vec2(size.y - 34.0f), 52.0f, GoldEdge);
    // The balance runs from the coin to the pill's rounded end; long balances shrink to fit.
    const float textLeft = size.y - 6.0f;
    // The text runs from 94 to 250, so the label is 156 wide with its middle at 172 from the
    // pill's left edge.
    const float textRight = size.x - size.y * 0.3f;
    Engine::Text& label = Label(world, pillObject, labelName, "", {0.0f, 0.5f}, {(textLeft + textRight) * 0.5f, 0.0f},
                                {textRight - textLeft, size.y}, 62.0f);
    auto& fit = label.GetGameObject().AddComponent<FittedLabel>();
    fit.label = &label;
    // Matches the font size the label is built with, so the two should be changed together.
    fit.maxFontSize = 62.0f;
    return label;
}

} // namespace Sortwell

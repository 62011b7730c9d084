/*
 * Derives a canvas's scale and logical size from the screen, and walks its object tree for a
 * visitor. Walk seeds the placement and group state from the ancestors, then WalkFrom carries them
 * down, refining them at each object before the visitor sees it. Enabling and disabling the
 * component adds it to and removes it from the world's EventSystem.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {

// ScaleFactor divides by both sides and takes logarithms of the ratios, so zero, negative,
// infinite and NaN sizes are all refused.
bool HasValidReference(glm::vec2 reference) {
    return std::isfinite(reference.x) && std::isfinite(reference.y) && reference.x > 0 && reference.y > 0;
}

// Applies the groups on one object to the running totals of a walk.
void CombineGroups(const GameObject& object, float& alpha, bool& interactable, bool& blocksPointer) {
    // Every enabled group on the object counts: two with alpha 0.5 give 0.25, and one false flag
    // stays false for the whole subtree.
    for (auto& component : object.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(component.get());
        if (!group || !group->IsEnabled()) continue;
        alpha *= group->alpha;
        interactable = interactable && group->interactable;
        blocksPointer = blocksPointer && group->blocksPointer;
    }
}

// Visits parents before children, in child order. The running state is passed by value, so one
// branch cannot affect its siblings.
void WalkFrom(GameObject& object, const UiPlacement& parentPlacement, float alpha, bool interactable,
              bool blocksPointer, bool isCanvasRoot, const std::function<void(const UiVisit&)>& visitor) {
    if (!object.IsActiveInHierarchy()) return;
    UiPlacement placement = parentPlacement;
    if (!isCanvasRoot) {
        // A disabled nested canvas hides its whole subtree. The starting object skips this block
        // because Walk has already worked out its placement.
        if (auto* nested = object.GetComponent<Canvas>(); nested && !nested->IsEnabled()) return;
        // Without a RectTransform the object passes its parent's placement on unchanged.
        if (auto* rect = object.GetComponent<RectTransform>()) placement = rect->PlaceIn(parentPlacement);
    }
    CombineGroups(object, alpha, interactable, blocksPointer);
    visitor(UiVisit{object, placement, alpha, interactable, blocksPointer});
    for (int i = 0; i < object.ChildCount(); ++i)
        WalkFrom(*object.GetChild(i), placement, alpha, interactable, blocksPointer, false, visitor);
}

} // namespace

float Canvas::ScaleFactor() const {
    const World& world = GetWorld();
    float width = static_cast<float>(world.ScreenWidth());
    float height = static_cast<float>(world.ScreenHeight());
    if (!HasValidReference(referenceResolution) || width <= 0 || height <= 0) return 1.0f;
    // The smaller ratio keeps the whole reference area on screen: 1600 x 600 against 800 x 600
    // gives min(2, 1) = 1.
    if (scaleMode == ScaleMode::Expand)
        return std::min(width / referenceResolution.x, height / referenceResolution.y);
    float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
    // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at match 0.5
    // give 2^0 = 1, where a plain average gives 1.25.
    float logWidth = std::log2(width / referenceResolution.x);
    float logHeight = std::log2(height / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// Screen size in canvas units: 1600 x 1200 at scale 2 is 800 x 600.
glm::vec2 Canvas::Size() const {
    const World& world = GetWorld();
    return glm::vec2(static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())) /
           ScaleFactor();
}

UiRect Canvas::ScreenRect() const {
    const World& world = GetWorld();
    return {{0, 0}, {static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())}};
}

UiPlacement Canvas::Placement() const {
    UiPlacement placement;
    float scale = ScaleFactor();
    placement.unitScale = {scale, scale};
    placement.size = Size();
    return placement;
}

// The search starts at the parent so that this canvas does not find itself.
bool Canvas::IsRoot() const {
    const GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    // Climbs to the top, overwriting earlier hits, so the last canvas found is the outermost; null
    // if there is none.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) outermost = canvas;
    return outermost;
}

void Canvas::Walk(const std::function<void(const UiVisit&)>& visitor) const {
    GameObject& object = GetGameObject();
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;
    // Groups above this object are outside the walk, so their effect is gathered here; the
    // object's own groups are added in WalkFrom.
    if (const GameObject* parent = object.Parent()) {
        alpha = CanvasGroup::AlphaFor(*parent);
        interactable = CanvasGroup::IsInteractableFor(*parent);
        blocksPointer = CanvasGroup::IsBlockingPointerFor(*parent);
    }
    UiPlacement placement = IsRoot() ? Placement() : RectTransform::PlacementOf(object);
    WalkFrom(object, placement, alpha, interactable, blocksPointer, true, visitor);
}

void Canvas::Awake() {
    // Only reports the problem; ScaleFactor checks the field again on each call, so a later valid
    // value takes effect.
    if (!HasValidReference(referenceResolution))
        Log::Error("Canvas '" + GetGameObject().name + "': reference resolution " +
                   std::to_string(referenceResolution.x) + " x " + std::to_string(referenceResolution.y) +
                   " is not a positive size; drawing at scale 1");
}

void Canvas::OnEnable() { GetWorld().Service<EventSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
    // The service is looked up and tested for null, so disabling does nothing when there is no
    // EventSystem.
    if (auto* events = GetWorld().FindService<EventSystem>()) events->RemoveCanvas(*this);
}

} // namespace Engine

/*
 * Turns the latched pointer into notices for pointer handlers and keeps track of which text field
 * has the focus. A hit test walks the root canvases in draw order and reverses what it found; from
 * the topmost hit, a climb through the parents finds the object that takes the press. That object
 * is held in a Ref until the release, so drags and the release reach it wherever the pointer has
 * gone, provided it still exists.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace Engine {

EventSystem::EventSystem(World& world) : input(world.Service<Input>()) {}

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.emplace_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    // Entries whose canvas no longer exists are swept out along with the one asked for.
    std::erase_if(canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> EventSystem::Canvases() const {
    std::vector<Canvas*> out;
    // Nested canvases are left out because the Walk of their root already visits them; listing
    // both would report their elements twice.
    for (const Ref<Canvas>& c : canvases)
        if (Canvas* canvas = c.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->IsRoot())
            out.push_back(canvas);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 pixel) const {
    std::vector<GameObject*> hits; // bottom first while collecting
    for (Canvas* canvas : Canvases()) {
        canvas->Walk([&](const UiVisit& visit) {
            // Leaving the visitor skips this object only; the walk goes on to the next one.
            if (!visit.blocksPointer) return;
            UiRect rect = visit.placement.ScreenRect();
            if (!rect.HasArea() || !rect.Contains(pixel)) return;
            for (auto& component : visit.object.Components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (graphic && graphic->IsPointerTarget && graphic->IsActiveAndEnabled()) {
                    hits.push_back(&visit.object);
                    // One matching graphic is enough, so an object that carries several is listed
                    // once.
                    return;
                }
            }
        });
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverUI(glm::vec2 pixel) const { return !RaycastAll(pixel).empty(); }

bool EventSystem::IsPointerOverUI() const { return IsPointerOverUI(input.PointerPosition()); }

InputField* EventSystem::FocusedField() const { return focusedField.Get(); }

void EventSystem::SetFocusedField(InputField* field, bool notifyPrevious) {
    InputField* previous = focusedField.Get();
    if (previous == field) return;
    // The focus moves before anyone is told, because RefreshLabel asks IsFocused and must see the
    // new state in both fields.
    focusedField = field;
    // The labels show the caret only in the field being edited.
    if (previous) previous->RefreshLabel();
    if (field) field->RefreshLabel();
    // Comes last because it raises onEndEdit: listeners find the focus already moved and both
    // labels up to date.
    if (previous && notifyPrevious) previous->FocusLost();
}

namespace {

bool HasActiveHandler(const GameObject& object) {
    for (auto& component : object.Components())
        if (dynamic_cast<PointerHandler*>(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

} // namespace

GameObject* EventSystem::HandlerObjectAt(glm::vec2 pixel) const {
    std::vector<GameObject*> hits = RaycastAll(pixel);
    if (hits.empty()) return nullptr;
    // Only the topmost hit is climbed from. If neither it nor an ancestor has an active handler,
    // the result is null even when an element beneath has one.
    for (GameObject* o = hits.front(); o; o = o->Parent())
        if (HasActiveHandler(*o)) return o;
    return nullptr;
}

void EventSystem::Send(GameObject& target, Notice notice, const PointerEventData& event) {
    // Collected first: a handler may add components, deactivate objects or destroy things.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
    for (auto& component : target.Components())
        if (auto* handler = dynamic_cast<PointerHandler*>(component.get()); handler && component->IsActiveAndEnabled())
            handlers.emplace_back(Ref<Component>(component.get()), handler);
    for (auto& [ref, handler] : handlers) {
        // An earlier handler in this loop may have destroyed or switched off this component. The
        // raw handler pointer is used only once its Ref shows that the component still exists.
        if (!ref || !ref->IsActiveAndEnabled()) continue;
        switch (notice) {
        case Notice::Down: handler->OnPointerDown(event); break;
        case Notice::Up: handler->OnPointerUp(event); break;
        case Notice::Click: handler->OnPointerClick(event); break;
        case Notice::Drag: handler->OnDrag(event); break;
        }
    }
}

void EventSystem::OnFrame(FramePhase phase) {
    if (phase != FramePhase::Events) return;
    glm::vec2 pointer = input.PointerPosition();

    // A release is handled before a press: the input latch may report the end of one press
    // and the start of the next in the same frame.
    if (input.IsPointerReleased() && IsPressing) {
        // The press is cleared before anything is sent, so PressObject already returns null while
        // the release handlers run.
        IsPressing = false;
        GameObject* target = pressObject.Get();
        pressObject.Reset();
        if (target) {
            PointerEventData event{pointer, target, pressPosition};
            Ref<GameObject> targetRef(target);
            Send(*target, Notice::Up, event);
            // The Up handlers may have destroyed the target, so it is checked again through the
            // Ref. Comparing handler objects rather than hits means that a press on a button's
            // label and a release on the button's background still make a click, since both climb
            // to the same button.
            if (targetRef && HandlerObjectAt(pointer) == targetRef.Get()) Send(*targetRef, Notice::Click, event);
        }
    }

    if (input.IsPointerPressed()) {
        IsPressing = true;
        pressPosition = pointer;
        lastPointer = pointer;
        GameObject* target = HandlerObjectAt(pointer);
        pressObject = target;
        // A press on the focused field's own object keeps its edit open. Otherwise the edit ends
        // before the Down notice goes out.
        if (InputField* field = focusedField.Get(); field && &field->GetGameObject() != target)
            SetFocusedField(nullptr);
        // Read again from the Ref, since the listeners of the edit that just ended may have
        // destroyed the pressed object.
        if (GameObject* live = pressObject.Get()) Send(*live, Notice::Down, PointerEventData{pointer, live, pressPosition});
        return;
    }

    // The press set lastPointer to its own position, so holding still sends no drag; one is sent
    // only in a frame where the position differs from the last one seen.
    if (IsPressing && input.IsPointerHeld() && pointer != lastPointer) {
        lastPointer = pointer;
        if (GameObject* target = pressObject.Get())
            Send(*target, Notice::Drag, PointerEventData{pointer, target, pressPosition});
    }
}

} // namespace Engine

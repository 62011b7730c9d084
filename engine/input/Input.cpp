/*
 * Turns events queued between frames into one frame's pointer and key state. The Feed methods only
 * append, so nothing they receive is visible until OnFrame runs in the Input phase. Each frame
 * takes at most one press, and events that do not fit go back into the queue in order.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

Input::Input(World&) {}

bool Input::IsKeyPressed(Key key) const {
    return std::find(keysThisFrame.begin(), keysThisFrame.end(), key) != keysThisFrame.end();
}

void Input::FeedPointerDown(glm::vec2 pixel) { queued.push_back({PointerEvent::Kind::Down, pixel}); }
void Input::FeedPointerUp(glm::vec2 pixel) { queued.push_back({PointerEvent::Kind::Up, pixel}); }
void Input::FeedPointerMove(glm::vec2 pixel) { queued.push_back({PointerEvent::Kind::Move, pixel}); }
void Input::FeedKeyDown(Key key) { queuedKeys.push_back(key); }

void Input::OnFrame(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    IsPressedThisFrame = false;
    IsReleasedThisFrame = false;
    // After the swap queuedKeys holds last frame's keys, so it must be cleared or they would come
    // back next frame.
    keysThisFrame.swap(queuedKeys);
    queuedKeys.clear();

    // Handled before the queue, so the held-back release precedes newer events.
    if (HasDeferredRelease) {
        HasDeferredRelease = false;
        IsHeld = false;
        IsReleasedThisFrame = true;
        position = deferredReleasePixel;
    }
    std::vector<PointerEvent> events;
    events.swap(queued);
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerEvent& e = events[i];
        switch (e.kind) {
        case PointerEvent::Kind::Move:
            position = e.pixel;
            break;
        case PointerEvent::Kind::Down:
            if (IsPressedThisFrame) {
                // A second press in one frame waits for the next frame.
                queued.insert(queued.end(), events.begin() + static_cast<long>(i), events.end());
                return;
            }
            position = e.pixel;
            IsPressedThisFrame = true;
            IsHeld = true;
            break;
        case PointerEvent::Kind::Up:
            // Down, Up, Down fed together give a press in the first frame, then a release and a
            // new press in the second.
            if (IsPressedThisFrame) {
                HasDeferredRelease = true;
                deferredReleasePixel = e.pixel;
                queued.insert(queued.end(), events.begin() + static_cast<long>(i) + 1, events.end());
                return;
            }
            // An Up with no press held is ignored, position included.
            if (IsHeld) {
                IsHeld = false;
                IsReleasedThisFrame = true;
                position = e.pixel;
            }
            break;
        }
    }
}

} // namespace Engine

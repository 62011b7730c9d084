#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace Engine {

class World;

// Keyboard keys the game can ask about. Letters and digits by name; a back end maps its own
// key codes onto these.
enum class Key {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Return, Escape, Backspace, Tab, Left, Right, Up, Down,
};

// The pointer and keyboard as seen by one frame. A back end (or a test) feeds events between
// frames; at the Input phase they become this frame's state, so "pressed this frame" is true for
// exactly one frame per press, even when press and release arrive together.
// Pointer positions are in pixels, origin at the bottom-left of the screen, y up.
class Input : public FrameSystem {
public:
    explicit Input(World& world);

    // Primary pointer: mouse button 0 or the first touch.
    bool IsPointerPressed() const { return IsPressedThisFrame; }
    bool IsPointerHeld() const { return IsHeld; }
    bool IsPointerReleased() const { return IsReleasedThisFrame; }
    glm::vec2 PointerPosition() const { return position; }
    bool IsKeyPressed(Key key) const;

    // --- feeding (back end or tests), takes effect at the next frame ---
    void FeedPointerDown(glm::vec2 pixel);
    void FeedPointerUp(glm::vec2 pixel);
    void FeedPointerMove(glm::vec2 pixel);
    void FeedKeyDown(Key key);

    void OnFrame(FramePhase phase) override;

private:
    struct PointerEvent {
        enum class Kind { Down, Up, Move } kind;
        glm::vec2 pixel;
    };
    std::vector<PointerEvent> queued;
    std::vector<Key> queuedKeys;
    std::vector<Key> keysThisFrame;
    bool IsPressedThisFrame = false;
    bool IsReleasedThisFrame = false;
    bool IsHeld = false;
    glm::vec2 position{0.0f};
    // A release that arrived in the same frame as its press is delivered one frame later,
    // so the press is seen as held for one frame and then released.
    bool HasDeferredRelease = false;
    glm::vec2 deferredReleasePixel{0.0f};
};

} // namespace Engine

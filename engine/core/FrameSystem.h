#pragma once

namespace Engine {

// The phases of one frame, in the order World::Step runs them. The core phases (first-frame
// callbacks, per-frame callbacks, routines, destruction) sit between these; see World::Step.
enum class FramePhase {
    Input,      // the input state of this frame is latched
    Events,     // UI pointer events (clicks, pointer down/up)
    Tweens,     // after routines: tweens started this frame are captured, running ones stepped
    Physics,    // trigger enter / stay / leave
    Late,       // anything that must see the frame's final poses (e.g. UI layout)
    EndOfFrame, // after deferred destruction: scene activation
};

// An engine service that takes part in the frame (tweens, physics, input, UI events, scenes).
// The world owns its systems, creates them on first use and destroys them after every object.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnFrame(FramePhase /*phase*/) {}
};

} // namespace Engine

#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

// What one tween changes on its target and how. A track is made with everything that
// describes the motion (end value, jump height, shake strength...), which stays fixed, and
// reads its start value only when the tween begins. The manager calls Begin, Apply and End
// only while the target is alive, and stops calling once it is gone.
class TweenTrack {
public:
    explicit TweenTrack(Object& target) : target(&target) {}
    virtual ~TweenTrack() = default;
    TweenTrack(const TweenTrack&) = delete;
    TweenTrack& operator=(const TweenTrack&) = delete;

    // The object whose life the tween follows; null once it is destroyed.
    Object* Target() const { return target.Get(); }
    bool IsTargetAlive() const { return static_cast<bool>(target); }

    // Captures the start value from the target.
    virtual void Begin() = 0;
    // Writes the value at time fraction t (0 < t < 1); eased is the eased progress.
    virtual void Apply(float t, float eased) = 0;
    // Writes the exact final value.
    virtual void End() = 0;

protected:
    // The target as the type the track was made for. Only valid while the target is alive.
    template <class T>
    T& TargetAs() const {
        return static_cast<T&>(*target.Get());
    }

private:
    Ref<Object> target;
};

} // namespace Engine

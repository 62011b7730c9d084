#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenTrack.h"

namespace Engine {

// Blends of the value types tweens drive. Rotations take the shorter way round.
inline float BlendValue(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 BlendValue(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
inline glm::vec3 BlendValue(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
inline glm::vec4 BlendValue(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }
inline glm::quat BlendValue(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

// A tween of one value of an object, read and written through plain functions so that a
// track costs no closures. The value blends from what it is when the tween begins to `end`.
template <class Owner, class T>
class PropertyTrack final : public TweenTrack {
public:
    using Getter = T (*)(const Owner&);
    using Setter = void (*)(Owner&, const T&);

    PropertyTrack(Owner& owner, Getter getter, Setter setter, const T& end)
        : TweenTrack(owner), getter(getter), setter(setter), end(end) {}

    void Begin() override { start = getter(TargetAs<Owner>()); }
    void Apply(float, float eased) override { setter(TargetAs<Owner>(), BlendValue(start, end, eased)); }
    void End() override { setter(TargetAs<Owner>(), end); }

private:
    const Getter getter;
    const Setter setter;
    const T end;
    T start{};
};

} // namespace Engine

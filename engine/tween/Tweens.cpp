/*
 * Builds the tweens offered to game code. Each function picks a track, the object that knows how
 * to read a start value and write later ones, and hands it to the manager of the target's world,
 * which validates target and duration and calls the track from then on. Plain values use a shared
 * property track with function pointers; jumps, paths, shakes and punches have tracks of their own
 * that prepare their data when the tween begins. Arguments out of range are mostly logged and
 * replaced, so the caller still gets a tween.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/PropertyTrack.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Tweens {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

using Vec3Getter = glm::vec3 (*)(const GameObject&);
using Vec3Setter = void (*)(GameObject&, const glm::vec3&);

// These wrappers give each property a plain function with one common signature, usable both as a
// pointer and as a template argument.
glm::vec3 GetPosition(const GameObject& o) { return o.Position(); }
void SetPosition(GameObject& o, const glm::vec3& v) { o.SetPosition(v); }
glm::vec3 GetLocalPosition(const GameObject& o) { return o.LocalPosition(); }
void SetLocalPosition(GameObject& o, const glm::vec3& v) { o.SetLocalPosition(v); }
glm::vec3 GetLocalScale(const GameObject& o) { return o.LocalScale(); }
void SetLocalScale(GameObject& o, const glm::vec3& v) { o.SetLocalScale(v); }
glm::quat GetRotation(const GameObject& o) { return o.Rotation(); }
void SetRotation(GameObject& o, const glm::quat& q) { o.SetRotation(q); }
glm::quat GetLocalRotation(const GameObject& o) { return o.LocalRotation(); }
void SetLocalRotation(GameObject& o, const glm::quat& q) { o.SetLocalRotation(q); }

// One axis of a vector property; the other axes are read back at every write, so tweens of
// different axes of one value can run side by side.
template <Vec3Getter Get, Vec3Setter Set, int Axis>
float GetAxis(const GameObject& o) {
    return Get(o)[Axis];
}
// With the value at (1, 2, 3), writing 5 to axis 0 stores (5, 2, 3), whatever another tween has
// just done to the other two.
template <Vec3Getter Get, Vec3Setter Set, int Axis>
void SetAxis(GameObject& o, const float& value) {
    glm::vec3 v = Get(o);
    v[Axis] = value;
    Set(o, v);
}

TweenManager& ManagerOf(GameObject& target) { return target.GetWorld().Service<TweenManager>(); }

Tween StartVec3(GameObject& target, Vec3Getter get, Vec3Setter set, const glm::vec3& end, float duration,
                const char* who) {
    return ManagerOf(target).Start(std::make_unique<PropertyTrack<GameObject, glm::vec3>>(target, get, set, end),
                                   duration, who);
}

// Accessors and axis are template arguments because the track takes bare function pointers, which
// cannot carry an axis number with them.
template <Vec3Getter Get, Vec3Setter Set, int Axis>
Tween StartAxis(GameObject& target, float end, float duration, const char* who) {
    return ManagerOf(target).Start(std::make_unique<PropertyTrack<GameObject, float>>(
                                       target, &GetAxis<Get, Set, Axis>, &SetAxis<Get, Set, Axis>, end),
                                   duration, who);
}

// Returns a count of at least 1 as long as the fallback is; the message is built only for a bad
// value.
int CheckCount(int value, int fallback, const char* who, const char* what) {
    if (value >= 1) return value;
    Log::Error(std::string(who) + ": " + what + " " + std::to_string(value) + " is below 1; using " +
               std::to_string(fallback));
    return fallback;
}

// --- hops ---

class JumpTrack final : public TweenTrack {
public:
    JumpTrack(GameObject& target, const glm::vec3& end, float power, int jumps)
        : TweenTrack(target), end(end), power(power), jumps(jumps) {}

    // Local space throughout: the hop is added along the parent's y axis, not the world's.
    void Begin() override { start = TargetAs<GameObject>().LocalPosition(); }
    void Apply(float t, float eased) override {
        // The ease shapes the travel only. The hops follow plain time, so they keep equal lengths
        // under any ease.
        glm::vec3 p = BlendValue(start, end, eased);
        float hop = t * static_cast<float>(jumps);
        // Keeps the fraction within the current hop. With 2 jumps, t 0.25 gives 0.5, the peak,
        // where 4 * 0.5 * 0.5 is 1; t 0.5 gives 0, back on the line between jumps.
        hop -= std::floor(hop);
        p.y += power * 4.0f * hop * (1.0f - hop); // a parabola that peaks at `power`
        TargetAs<GameObject>().SetLocalPosition(p);
    }
    void End() override { TargetAs<GameObject>().SetLocalPosition(end); }

private:
    const glm::vec3 end;
    const float power;
    const int jumps;
    glm::vec3 start{0.0f};
};

// --- paths ---

class PathTrack final : public TweenTrack {
public:
    PathTrack(GameObject& target, std::vector<glm::vec3> waypoints)
        : TweenTrack(target), waypoints(std::move(waypoints)) {}

    // Points (0,0,0), (3,0,0) and (3,4,0) give the distances 0, 3 and 7. Both lists start with the
    // object's own position, so neither is empty even without waypoints.
    void Begin() override {
        points.clear();
        points.push_back(TargetAs<GameObject>().Position());
        points.insert(points.end(), waypoints.begin(), waypoints.end());
        reached.assign(1, 0.0f);
        for (size_t i = 1; i < points.size(); ++i) reached.push_back(reached.back() + glm::distance(points[i - 1], points[i]));
    }
    void Apply(float, float eased) override { TargetAs<GameObject>().SetPosition(PointAt(eased)); }
    // With no waypoints the last point is the starting position, so the object ends where it
    // began.
    void End() override { TargetAs<GameObject>().SetPosition(points.back()); }

private:
    // Walks by length, so speed does not depend on how the points are spaced. On the path 0, 3, 7
    // an eased value of 0.5 is distance 3.5: the segment from 3 to 7 holds it, f is 0.125 and the
    // result is (3, 0.5, 0).
    glm::vec3 PointAt(float eased) const {
        const float total = reached.back();
        // Eases that overshoot are held at the ends, as the path has no points beyond them.
        const float distance = std::clamp(eased, 0.0f, 1.0f) * total;
        // Written so that a length that is infinite or no number (points far out or not finite)
        // ends the path instead of picking a segment past its points.
        if (!(distance < total)) return points.back();
        if (!(distance > 0.0f)) return points.front();
        // The segment that holds this distance; segments of length zero are stepped over.
        const size_t next =
            static_cast<size_t>(std::upper_bound(reached.begin(), reached.end(), distance) - reached.begin());
        if (next == 0) return points.front();
        if (next >= points.size()) return points.back();
        const size_t from = next - 1;
        // The search found the first distance strictly greater than this one, so the divisor is
        // above zero even when neighbouring waypoints coincide.
        const float f = (distance - reached[from]) / (reached[next] - reached[from]);
        if (!(f > 0.0f)) return points[from];
        if (!(f < 1.0f)) return points[next];
        return BlendValue(points[from], points[next], f);
    }

    const std::vector<glm::vec3> waypoints;
    std::vector<glm::vec3> points; // the position at the beginning, then the waypoints
    std::vector<float> reached;    // distance along the path at each point
};

// --- shakes ---

glm::vec3 RandomDirection() {
    // An even height and an even angle together cover the sphere evenly, without crowding at the
    // poles.
    float z = Random::Range(-1.0f, 1.0f);
    float angle = Random::Range(0.0f, 2.0f * Pi);
    // The radius of the circle at height z, for example 0.8 at 0.6, which makes the result unit
    // length. The max keeps a rounding error from putting a negative number under the root.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Straight back from `direction`, turned aside by up to `randomness` degrees.
glm::vec3 TurnBack(const glm::vec3& direction, float randomness) {
    glm::vec3 back = -direction;
    // Crossing with a random direction gives a random axis at right angles to back, so the turn
    // below is exactly the angle drawn.
    glm::vec3 axis = glm::cross(back, RandomDirection());
    // A random direction nearly parallel to back leaves almost no axis to normalize. A fixed one
    // is used then, x unless back itself lies close to x.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(back, std::abs(back.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    float angle = glm::radians(Random::Range(0.0f, randomness));
    // Each jolt is derived from the one before, so the length is reset to 1 to stop rounding
    // errors from building up.
    return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
}

// The duration is needed here as well as in the manager because vibrato is a rate: jolts per
// second.
struct ShakeSettings {
    float duration;
    glm::vec3 strength;
    int vibrato;
    float randomness;
    bool snapping;
    bool fadeOut;
};

class ShakeTrack final : public TweenTrack {
public:
    ShakeTrack(GameObject& target, Vec3Getter getter, Vec3Setter setter, const ShakeSettings& settings)
        : TweenTrack(target), getter(getter), setter(setter), settings(settings) {}

    // All random draws happen here, once. The frames only interpolate between the stored offsets,
    // so the path of the shake does not depend on the frame rate.
    void Begin() override {
        start = getter(TargetAs<GameObject>());
        // Offsets at evenly spaced moments, from rest back to rest.
        int jolts = std::max(1, static_cast<int>(std::lround(settings.vibrato * settings.duration)));
        // The two extra entries stay zero as the rest positions at either end. A vibrato of 10
        // over 0.5 seconds gives 5 jolts and 7 offsets.
        offsets.assign(static_cast<size_t>(jolts) + 2, glm::vec3(0.0f));
        glm::vec3 direction = RandomDirection();
        for (int i = 1; i <= jolts; ++i) {
            if (i > 1) direction = TurnBack(direction, settings.randomness);
            // With 4 jolts the factors are 0.8, 0.6, 0.4 and 0.2, falling evenly towards the final
            // rest.
            float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(jolts + 1) : 1.0f;
            // Strength scales each axis separately, so a zero component keeps that axis still.
            offsets[static_cast<size_t>(i)] = direction * settings.strength * fade;
        }
    }
    void Apply(float, float eased) override {
        // Position in the offset list: with 7 offsets an eased value of 0.25 gives 1.5, halfway
        // between offsets 1 and 2.
        float along = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(offsets.size() - 1);
        // Capped so that from + 1 is still a valid index when the eased value reaches 1.
        size_t from = std::min(static_cast<size_t>(along), offsets.size() - 2);
        glm::vec3 value = start + BlendValue(offsets[from], offsets[from + 1], along - static_cast<float>(from));
        // Rounds the whole value, not just the offset, so a start between whole numbers is snapped
        // too while the shake runs.
        if (settings.snapping) value = glm::round(value);
        setter(TargetAs<GameObject>(), value);
    }
    // Puts back the captured start, unrounded. Changes others made to the value during the shake
    // are overwritten.
    void End() override { setter(TargetAs<GameObject>(), start); }

private:
    const Vec3Getter getter;
    const Vec3Setter setter;
    const ShakeSettings settings;
    glm::vec3 start{0.0f};
    std::vector<glm::vec3> offsets;
};

class PunchTrack final : public TweenTrack {
public:
    PunchTrack(GameObject& target, Vec3Getter getter, Vec3Setter setter, const glm::vec3& punch, int swings,
               float elasticity)
        : TweenTrack(target), getter(getter), setter(setter), punch(punch), swings(swings), elasticity(elasticity) {}

    void Begin() override { start = getter(TargetAs<GameObject>()); }
    // With 2 swings, u 0.25 is the outward peak, 1 times 0.75 of the punch, and u 0.75 the
    // backward one, -1 times elasticity times 0.25.
    void Apply(float, float eased) override {
        float u = std::clamp(eased, 0.0f, 1.0f);
        // Each swing is half a sine wave, so odd ones go along the punch and even ones against it.
        float swing = std::sin(Pi * static_cast<float>(swings) * u);
        // Only the backward swings are scaled: 0 removes them and 1 leaves them at full size.
        if (swing < 0.0f) swing *= elasticity;
        setter(TargetAs<GameObject>(), start + punch * (swing * (1.0f - u)));
    }
    void End() override { setter(TargetAs<GameObject>(), start); }

private:
    const Vec3Getter getter;
    const Vec3Setter setter;
    const glm::vec3 punch;
    const int swings;
    const float elasticity;
    glm::vec3 start{0.0f};
};

Tween StartShake(GameObject& target, Vec3Getter get, Vec3Setter set, float duration, const glm::vec3& strength,
                 int vibrato, float randomness, bool snapping, bool fadeOut, const char* who) {
    vibrato = CheckCount(vibrato, 1, who, "vibrato");
    // Written as a negated range so that NaN is replaced as well.
    if (!(randomness >= 0.0f && randomness <= 180.0f)) {
        Log::Error(std::string(who) + ": randomness " + std::to_string(randomness) +
                   " is outside 0 to 180 degrees; using 90");
        randomness = 90.0f;
    }
    // A negative or NaN duration becomes 0 for the jolt count, while Start below gets the value as
    // passed and logs it.
    ShakeSettings settings{std::max(0.0f, duration), strength, vibrato, randomness, snapping, fadeOut};
    return ManagerOf(target).Start(std::make_unique<ShakeTrack>(target, get, set, settings), duration, who);
}

// --- any value ---

template <class T>
class FunctionTrack final : public TweenTrack {
public:
    // The target is not passed to the functions; it only decides how long the tween lives. What
    // they capture must therefore live at least as long as the target or the tween.
    FunctionTrack(Object& target, std::function<T()> getter, std::function<void(const T&)> setter, const T& end)
        : TweenTrack(target), getter(std::move(getter)), setter(std::move(setter)), end(end) {}

    void Begin() override { start = getter(); }
    void Apply(float, float eased) override { setter(BlendValue(start, end, eased)); }
    void End() override { setter(end); }

private:
    const std::function<T()> getter;
    const std::function<void(const T&)> setter;
    const T end;
    T start{};
};

// The base class alone does not lead to a world here, so the two kinds that have one are tried in
// turn; null means neither matched.
World* WorldOf(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) return &object->GetWorld();
    if (auto* component = dynamic_cast<Component*>(&target)) return &component->GetWorld();
    return nullptr;
}

} // namespace

Tween Move(GameObject& target, const glm::vec3& worldEnd, float duration) {
    return StartVec3(target, &GetPosition, &SetPosition, worldEnd, duration, "Tweens::Move");
}

Tween LocalMove(GameObject& target, const glm::vec3& localEnd, float duration) {
    return StartVec3(target, &GetLocalPosition, &SetLocalPosition, localEnd, duration, "Tweens::LocalMove");
}

// Drives world x alone and leaves y and z to whatever else moves them, including a tween of
// another axis.
Tween MoveX(GameObject& target, float worldEnd, float duration) {
    return StartAxis<&GetPosition, &SetPosition, 0>(target, worldEnd, duration, "Tweens::MoveX");
}
Tween MoveY(GameObject& target, float worldEnd, float duration) {
    return StartAxis<&GetPosition, &SetPosition, 1>(target, worldEnd, duration, "Tweens::MoveY");
}
Tween MoveZ(GameObject& target, float worldEnd, float duration) {
    return StartAxis<&GetPosition, &SetPosition, 2>(target, worldEnd, duration, "Tweens::MoveZ");
}
Tween LocalMoveX(GameObject& target, float localEnd, float duration) {
    return StartAxis<&GetLocalPosition, &SetLocalPosition, 0>(target, localEnd, duration, "Tweens::LocalMoveX");
}
Tween LocalMoveY(GameObject& target, float localEnd, float duration) {
    return StartAxis<&GetLocalPosition, &SetLocalPosition, 1>(target, localEnd, duration, "Tweens::LocalMoveY");
}
Tween LocalMoveZ(GameObject& target, float localEnd, float duration) {
    return StartAxis<&GetLocalPosition, &SetLocalPosition, 2>(target, localEnd, duration, "Tweens::LocalMoveZ");
}

// The end is a local position, and the jump power is the height of each hop above the straight
// line to it.
Tween LocalJump(GameObject& target, const glm::vec3& localEnd, float jumpPower, int numJumps, float duration) {
    numJumps = CheckCount(numJumps, 1, "Tweens::LocalJump", "the number of jumps");
    return ManagerOf(target).Start(std::make_unique<JumpTrack>(target, localEnd, jumpPower, numJumps), duration,
                                   "Tweens::LocalJump");
}

Tween Path(GameObject& target, std::vector<glm::vec3> worldPoints, float duration, int resolution) {
    CheckCount(resolution, 10, "Tweens::Path", "the resolution");
    // Only logged: the tween is still made and lasts its full duration, so its callback and its
    // place in a sequence keep their timing.
    if (worldPoints.empty()) Log::Error("Tweens::Path: the path has no points; the object stays where it is");
    return ManagerOf(target).Start(std::make_unique<PathTrack>(target, std::move(worldPoints)), duration,
                                   "Tweens::Path");
}

// The angles become a quaternion before the blend, so full turns are lost and the shorter way is
// taken: from 0 to 270 degrees about one axis turns 90 degrees backwards.
Tween Rotate(GameObject& target, const glm::vec3& worldEulerDegrees, float duration) {
    return ManagerOf(target).Start(std::make_unique<PropertyTrack<GameObject, glm::quat>>(
                                       target, &GetRotation, &SetRotation, EulerToQuat(worldEulerDegrees)),
                                   duration, "Tweens::Rotate");
}

Tween LocalRotate(GameObject& target, const glm::vec3& localEulerDegrees, float duration) {
    return ManagerOf(target).Start(std::make_unique<PropertyTrack<GameObject, glm::quat>>(
                                       target, &GetLocalRotation, &SetLocalRotation, EulerToQuat(localEulerDegrees)),
                                   duration, "Tweens::LocalRotate");
}

Tween Scale(GameObject& target, const glm::vec3& end, float duration) {
    return StartVec3(target, &GetLocalScale, &SetLocalScale, end, duration, "Tweens::Scale");
}
Tween Scale(GameObject& target, float end, float duration) {
    return StartVec3(target, &GetLocalScale, &SetLocalScale, glm::vec3(end), duration, "Tweens::Scale");
}
Tween ScaleX(GameObject& target, float end, float duration) {
    return StartAxis<&GetLocalScale, &SetLocalScale, 0>(target, end, duration, "Tweens::ScaleX");
}
Tween ScaleY(GameObject& target, float end, float duration) {
    return StartAxis<&GetLocalScale, &SetLocalScale, 1>(target, end, duration, "Tweens::ScaleY");
}
Tween ScaleZ(GameObject& target, float end, float duration) {
    return StartAxis<&GetLocalScale, &SetLocalScale, 2>(target, end, duration, "Tweens::ScaleZ");
}

// Works on the local position, so a parent can go on moving while the object shakes around its
// place under it.
Tween ShakePosition(GameObject& target, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    return StartShake(target, &GetLocalPosition, &SetLocalPosition, duration, strength, vibrato, randomness, snapping,
                      fadeOut, "Tweens::ShakePosition");
}
Tween ShakePosition(GameObject& target, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    return ShakePosition(target, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween ShakeScale(GameObject& target, float duration, const glm::vec3& strength, int vibrato, float randomness,
                 bool snapping, bool fadeOut) {
    return StartShake(target, &GetLocalScale, &SetLocalScale, duration, strength, vibrato, randomness, snapping,
                      fadeOut, "Tweens::ShakeScale");
}
Tween ShakeScale(GameObject& target, float duration, float strength, int vibrato, float randomness, bool snapping,
                 bool fadeOut) {
    return ShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween PunchScale(GameObject& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    vibrato = CheckCount(vibrato, 1, "Tweens::PunchScale", "vibrato");
    if (!(elasticity >= 0.0f && elasticity <= 1.0f)) {
        Log::Error("Tweens::PunchScale: elasticity " + std::to_string(elasticity) + " is outside 0 to 1; using 1");
        elasticity = 1.0f;
    }
    return ManagerOf(target).Start(
        std::make_unique<PunchTrack>(target, &GetLocalScale, &SetLocalScale, punch, vibrato, elasticity), duration,
        "Tweens::PunchScale");
}

// T is deduced from the end value alone; the function parameters are kept out of deduction so that
// lambdas convert to them.
template <TweenValue T>
Tween To(Object& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
    World* world = WorldOf(target);
    if (!world) {
        Log::Error("Tweens::To: the target is neither a game object nor a component; no tween is made");
        return {};
    }
    // Refused now because calling an empty std::function would throw later, in the middle of the
    // manager's pass.
    if (!getter || !setter) {
        Log::Error("Tweens::To: the getter or the setter is empty; no tween is made");
        return {};
    }
    return world->Service<TweenManager>().Start(
        std::make_unique<FunctionTrack<T>>(target, std::move(getter), std::move(setter), end), duration,
        "Tweens::To");
}

// The template's body is in this source file, so the types other sources may use are instantiated
// here. A further value type needs a line of its own as well as a blend.
template Tween To<float>(Object&, std::type_identity_t<std::function<float()>>,
                         std::type_identity_t<std::function<void(const float&)>>, const float&, float);
template Tween To<glm::vec2>(Object&, std::type_identity_t<std::function<glm::vec2()>>,
                             std::type_identity_t<std::function<void(const glm::vec2&)>>, const glm::vec2&, float);
template Tween To<glm::vec3>(Object&, std::type_identity_t<std::function<glm::vec3()>>,
                             std::type_identity_t<std::function<void(const glm::vec3&)>>, const glm::vec3&, float);
template Tween To<glm::vec4>(Object&, std::type_identity_t<std::function<glm::vec4()>>,
                             std::type_identity_t<std::function<void(const glm::vec4&)>>, const glm::vec4&, float);

Sequence CreateSequence(World& world) { return world.Service<TweenManager>().CreateSequence(); }

// Looks the manager up without requiring one: a world that has none has no tweens to stop, and the
// answer is 0.
int Kill(Object& target) {
    World* world = WorldOf(target);
    if (!world) return 0;
    auto* manager = world->FindService<TweenManager>();
    return manager ? manager->Kill(target) : 0;
}

} // namespace Engine::Tweens

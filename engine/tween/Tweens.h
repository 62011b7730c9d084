#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class GameObject;
class Object;
class World;

// Ready-made tweens of game objects. Each starts at once on the target's world (see
// TweenManager for the timing), follows the target's life, and uses DefaultEase until told
// otherwise. Durations are in seconds; angles in degrees, as Euler angles applied z, then x,
// then y. Camera and UI tweens are in UiTweens.h.
namespace Tweens {

// --- position ---
Tween Move(GameObject& target, const glm::vec3& worldEnd, float duration);
Tween LocalMove(GameObject& target, const glm::vec3& localEnd, float duration);
// One axis of the world position; the other two are left to whatever else moves them.
Tween MoveX(GameObject& target, float worldEnd, float duration);
Tween MoveY(GameObject& target, float worldEnd, float duration);
Tween MoveZ(GameObject& target, float worldEnd, float duration);
Tween LocalMoveX(GameObject& target, float localEnd, float duration);
Tween LocalMoveY(GameObject& target, float localEnd, float duration);
Tween LocalMoveZ(GameObject& target, float localEnd, float duration);

// Hops to localEnd: the straight line from the start follows the ease, and on top of it the
// object rises jumpPower (along local y) and comes back down numJumps times, the hops evenly
// spaced in time. It lands exactly on localEnd.
Tween LocalJump(GameObject& target, const glm::vec3& localEnd, float jumpPower, int numJumps, float duration);

// Along straight segments from the position it has when the tween begins through worldPoints
// in order, at a constant speed along the whole length (under the ease). Points may repeat;
// a repeated point takes no time. It ends exactly on the last point. `resolution` is the
// number of samples per segment used to measure curved paths; straight segments are measured
// exactly, so it does not change their motion.
Tween Path(GameObject& target, std::vector<glm::vec3> worldPoints, float duration, int resolution = 10);

// --- rotation: the shorter way round to the given Euler angles ---
Tween Rotate(GameObject& target, const glm::vec3& worldEulerDegrees, float duration);
Tween LocalRotate(GameObject& target, const glm::vec3& localEulerDegrees, float duration);

// --- local scale ---
Tween Scale(GameObject& target, const glm::vec3& end, float duration);
Tween Scale(GameObject& target, float end, float duration);
Tween ScaleX(GameObject& target, float end, float duration);
Tween ScaleY(GameObject& target, float end, float duration);
Tween ScaleZ(GameObject& target, float end, float duration);

// --- shakes and punches: they wander around the start value and end exactly on it ---
// Jolts the local position to random offsets of up to `strength` per axis, a new one
// `vibrato` times per second, each heading back across the start within `randomness`
// degrees of straight back (0: a straight to and fro, 180: anywhere). With fadeOut the
// offsets shrink to nothing by the end; with snapping the values are rounded to whole units.
Tween ShakePosition(GameObject& target, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(GameObject& target, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                    bool snapping = false, bool fadeOut = true);
// The same for the local scale.
Tween ShakeScale(GameObject& target, float duration, const glm::vec3& strength, int vibrato = 10,
                 float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakeScale(GameObject& target, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                 bool snapping = false, bool fadeOut = true);
// Pushes the local scale by `punch` and lets it swing back and forth across the start,
// `vibrato` swings in all, dying away to the start by the end. Elasticity (0 to 1) scales
// the swings to the far side: 0 never goes past the start.
Tween PunchScale(GameObject& target, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// --- any value ---
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4>;

// Tweens a value read by getter and written by setter from what it is when the tween begins
// to `end`. `target` gives the tween its life: once it is destroyed the setter is no longer
// called, so the two functions may safely refer to it.
template <TweenValue T>
Tween To(Object& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration);

// A new, empty sequence on this world (see Sequence).
Sequence CreateSequence(World& world);

// Stops every tween on `target` (and each sequence holding one) without callbacks; returns
// how many were stopped.
int Kill(Object& target);

} // namespace Tweens
} // namespace Engine

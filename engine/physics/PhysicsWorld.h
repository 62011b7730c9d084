#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RayHit.h"

namespace Engine {

class Collider;
class World;

// The world's physics queries and trigger contacts (a world service: world.Service<PhysicsWorld>()).
//
// Ray queries see every active, enabled collider that is a raycast target, trigger volumes
// included, in its pose of the moment; the nearest hit wins, and on a tie the collider created
// first. A destroyed collider counts until the end of its frame, like every destroyed thing.
//
// Trigger contacts are worked out once per frame, in the physics phase, from the poses left by
// the frame's updates, routines and tweens. A contact is a pair of overlapping colliders of which at least one is a
// trigger and which belong to different bodies (see PhysicsBody). For each contact both objects
// hear about it: every active, enabled component on each collider's object gets
//   OnTriggerEnter(other)  in the first frame the two overlap,
//   OnTriggerStay(other)   in every later frame while they still overlap,
//   OnTriggerExit(other)   in the first frame they no longer do,
// where `other` is the collider on the far side. Within a frame the leaves come first, then the
// enters, then the stays, each group in the order the colliders were created; so a volume that
// loses one visitor and keeps another ends the frame having heard from the one that stays.
// A contact one of whose colliders is deactivated, disabled or destroyed simply ends: no leave
// is sent (a component that must notice such a loss checks its own list every frame).
// Handlers may move, deactivate or destroy anything; a notification whose collider has dropped
// out meanwhile is not delivered.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr float Unlimited = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance. The direction need not be unit length;
    // distances are world units along it. A zero or non-finite ray is refused with an error line.
    std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = Unlimited);
    // Raycast along the main camera's ray through a pixel (origin bottom left, y up); nothing
    // (with an error line) when the world has no camera.
    std::optional<RayHit> RaycastFromPixel(glm::vec2 pixel, float maxDistance = Unlimited);

    // Active, enabled colliders known to the world.
    int ColliderCount() const { return static_cast<int>(colliders.size()); }
    // Trigger contacts currently in progress.
    int ContactCount() const;

    void OnFrame(FramePhase phase) override;

private:
    friend class Collider;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void StepContacts();
    // Drops the contacts of every collider unregistered since the last sweep, in one pass.
    void EndContactsOfUnregistered() const;

    struct Contact {
        Ref<Collider> first; // the trigger (the earlier-created one when both are)
        Ref<Collider> second;
        std::uint64_t firstId = 0;
        std::uint64_t secondId = 0;
    };
    enum class Notice { Enter, Stay, Exit };
    void Deliver(Notice notice, const Contact& contact);

    World& world;
    std::vector<Collider*> colliders;       // exactly the registered ones
    mutable std::vector<Contact> contacts;  // sorted by (firstId, secondId)
    // Ids of colliders unregistered since the last sweep of `contacts`. A board torn down at
    // once unregisters thousands of colliders; one sweep for all of them keeps that linear.
    mutable std::vector<std::uint64_t> unregisteredIds;

    // Scratch for StepContacts, kept to avoid allocating every frame.
    struct Proxy {
        Collider* collider;
        Bounds bounds;
        bool IsTrigger;
    };
    void FindContacts(); // into `found`, sorted
    std::vector<Proxy> proxies;
    std::vector<std::pair<float, std::uint32_t>> order; // left edge, proxy index
    std::vector<std::uint32_t> openTriggers;
    std::vector<std::uint32_t> openSolids;
    std::vector<Contact> found;
};

} // namespace Engine

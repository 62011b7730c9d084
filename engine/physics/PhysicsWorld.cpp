/*
 * Answers ray queries by asking the registered colliders one by one, and in the physics phase
 * works out which colliders overlap a trigger and tells both sides. A step first drops the
 * contacts of unregistered colliders, then sweeps the current bounds into the sorted `found` list
 * and merges it with the sorted `contacts` of the step before into exits, enters and stays.
 * Handlers run only once the new list is in place. Colliders come and go through Register and
 * Unregister, which also keep the ids that the next clean-up of `contacts` needs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace Engine {

namespace {
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Orders id pairs by first id, then second: (1, 9) comes before (2, 3), and (2, 3) before (2, 5).
// Sorting and merging must share this order.
bool ComesBefore(std::uint64_t firstA, std::uint64_t secondA, std::uint64_t firstB, std::uint64_t secondB) {
    return firstA != firstB ? firstA < firstB : secondA < secondB;
}
} // namespace

PhysicsWorld::PhysicsWorld(World& world) : world(world) {}

PhysicsWorld::~PhysicsWorld() {
    // The world frees its objects before its services, so this list is empty by now; should a
    // collider outlive us anyway, it must not call back into freed memory.
    for (Collider* c : colliders) c->physics = nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
    // A second entry would outlive the collider, since Unregister clears just the one slot it
    // remembers.
    if (collider.physics) return;
    // Back before the sweep: its old contacts must end now, or they would carry on as stays.
    if (collider.HasContactsToEnd) EndContactsOfUnregistered();
    collider.HasContactsToEnd = false;
    collider.physics = this;
    collider.registrySlot = colliders.size();
    colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.physics != this) return;
    std::size_t slot = collider.registrySlot;
    // The last entry fills the gap, so removal takes constant time: when A leaves A, B, C, the
    // list becomes C, B and C learns slot 0. If the leaver is itself last, both assignments touch
    // its own entry and the pop removes it. List order therefore shifts, and results must not
    // depend on it.
    colliders[slot] = colliders.back();
    colliders[slot]->registrySlot = slot;
    colliders.pop_back();
    collider.physics = nullptr;
    // Its contacts end silently, at the next sweep; until then nothing reads them.
    collider.HasContactsToEnd = true;
    unregisteredIds.push_back(collider.InstanceId());
}

// Const because ContactCount needs it; it changes mutable members only. The ids are sorted once so
// that each contact costs two binary searches at most.
void PhysicsWorld::EndContactsOfUnregistered() const {
    if (unregisteredIds.empty()) return;
    std::sort(unregisteredIds.begin(), unregisteredIds.end());
    auto isGone = [this](std::uint64_t id) {
        return std::binary_search(unregisteredIds.begin(), unregisteredIds.end(), id);
    };
    std::erase_if(contacts, [&](const Contact& c) { return isGone(c.firstId) || isGone(c.secondId); });
    unregisteredIds.clear();
}

int PhysicsWorld::ContactCount() const {
    EndContactsOfUnregistered();
    return static_cast<int>(contacts.size());
}

std::optional<RayHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) {
    float length = glm::length(ray.direction);
    // A NaN or infinite component makes the length non-finite too, so testing the length covers
    // the whole direction.
    if (!IsFinite(ray.origin) || !std::isfinite(length) || length <= 0.0f) {
        Log::Error("Raycast: the ray needs a finite origin and a non-zero, finite direction");
        return std::nullopt;
    }
    // Negated so that NaN is turned away along with negative limits; zero and infinity pass.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    Ray unitRay{ray.origin, ray.direction / length};

    Collider* best = nullptr;
    float bestDistance = maxDistance;
    for (Collider* c : colliders) {
        if (!c->IsRaycastTarget) continue;
        // The best distance so far is the limit for the next shape. The tie rule below relies on
        // it: a shape returning something farther could win on its id alone.
        std::optional<float> distance = c->IntersectRay(unitRay, bestDistance);
        if (!distance) continue;
        // Equal distances go to the older collider, so the answer does not hang on enable order.
        if (!best || *distance < bestDistance || c->InstanceId() < best->InstanceId()) {
            best = c;
            bestDistance = *distance;
        }
    }
    if (!best) return std::nullopt;
    return RayHit{Ref<Collider>(best), unitRay.PointAt(bestDistance), bestDistance};
}

std::optional<RayHit> PhysicsWorld::RaycastFromPixel(glm::vec2 pixel, float maxDistance) {
    Camera* camera = Camera::Main(world);
    if (!camera) {
        Log::Error("RaycastFromPixel: the world has no active camera");
        return std::nullopt;
    }
    return Raycast(camera->PixelToRay(pixel), maxDistance);
}

void PhysicsWorld::OnFrame(FramePhase phase) {
    if (phase == FramePhase::Physics) StepContacts();
}

// Appends to `found` without clearing it; StepContacts does that first.
void PhysicsWorld::FindContacts() {
    proxies.clear();
    order.clear();
    // Bounds are taken once per collider, so sorting, closing and box tests all work from the same
    // values.
    for (Collider* c : colliders) {
        Bounds bounds = c->WorldBounds();
        order.push_back({bounds.min.x, static_cast<std::uint32_t>(proxies.size())});
        proxies.push_back({c, bounds, c->IsTrigger});
    }
    std::sort(order.begin(), order.end());

    // Sweep along x. Only pairs with a trigger count, so each collider is held against the
    // triggers still open at its left edge, and each trigger against everything still open;
    // with few triggers among many colliders that is close to one pass.
    openTriggers.clear();
    openSolids.clear();
    auto tryPair = [this](Proxy& a, Proxy& b) {
        // Cheap tests come first: the boxes, then the cached body ids, and the exact shape test
        // only for pairs that pass both.
        if (!a.bounds.Overlaps(b.bounds)) return;
        if (a.collider->BodyId() == b.collider->BodyId()) return;
        if (!a.collider->Overlaps(*b.collider)) return;
        Collider* first = a.collider;
        Collider* second = b.collider;
        // The trigger goes first, or the lower id when both are triggers: solid 4 with trigger 9
        // is stored as (9, 4), triggers 9 and 4 as (4, 9). A pair thus keeps its key between steps
        // while its flags stay the same, whichever side the sweep met first, and the merge can
        // recognise it.
        bool isSwapped = a.IsTrigger == b.IsTrigger ? second->InstanceId() < first->InstanceId() : !a.IsTrigger;
        if (isSwapped) std::swap(first, second);
        found.push_back({Ref<Collider>(first), Ref<Collider>(second), first->InstanceId(), second->InstanceId()});
    };
    // Left edges arrive in ascending order, so whatever ends before x can meet nothing later and
    // is dropped for good. One ending exactly at x stays open.
    auto closeBefore = [this](std::vector<std::uint32_t>& open, float x) {
        std::erase_if(open, [&](std::uint32_t i) { return proxies[i].bounds.max.x < x; });
    };
    for (const auto& [minX, index] : order) {
        Proxy& p = proxies[index];
        closeBefore(openTriggers, minX);
        for (std::uint32_t t : openTriggers) tryPair(proxies[t], p);
        // Solids are pruned only here because only a trigger reads them. The collider joins its
        // own list after the tests, so it never meets itself and each pair is tried once.
        if (p.IsTrigger) {
            closeBefore(openSolids, minX);
            for (std::uint32_t s : openSolids) tryPair(p, proxies[s]);
            openTriggers.push_back(index);
        } else {
            openSolids.push_back(index);
        }
    }
    std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) {
        return ComesBefore(x.firstId, x.secondId, y.firstId, y.secondId);
    });
}

void PhysicsWorld::StepContacts() {
    // Must precede the merge, or contacts of colliders that have dropped out would come up as
    // exits.
    EndContactsOfUnregistered();
    found.clear();
    // With no trigger the sweep is skipped and `found` stays empty, which turns the remaining old
    // contacts into exits.
    bool hasTrigger = std::any_of(colliders.begin(), colliders.end(), [](Collider* c) { return c->IsTrigger; });
    if (hasTrigger) FindContacts();

    // Compare with the contacts of the last step; both lists are sorted the same way.
    std::vector<Contact> exits, enters, stays;
    std::size_t oldIndex = 0, newIndex = 0;
    // Old (1, 5), (2, 3) against new (2, 3), (4, 6) gives exit (1, 5), stay (2, 3) and enter (4,
    // 6).
    while (oldIndex < contacts.size() || newIndex < found.size()) {
        if (newIndex == found.size() ||
            (oldIndex < contacts.size() && ComesBefore(contacts[oldIndex].firstId, contacts[oldIndex].secondId,
                                                       found[newIndex].firstId, found[newIndex].secondId))) {
            exits.push_back(contacts[oldIndex++]);
        } else if (oldIndex == contacts.size() ||
                   ComesBefore(found[newIndex].firstId, found[newIndex].secondId, contacts[oldIndex].firstId,
                               contacts[oldIndex].secondId)) {
            enters.push_back(found[newIndex++]);
        } else {
            stays.push_back(found[newIndex++]);
            ++oldIndex;
        }
    }
    // Done before any handler runs: a handler may unregister or re-register colliders, and the
    // clean-up that follows must act on the new list. The delivery loops walk local copies, which
    // it cannot disturb.
    contacts.swap(found);
    // Drops the references to the old contacts but keeps the capacity for the next step.
    found.clear();

    for (const Contact& c : exits) Deliver(Notice::Exit, c);
    for (const Contact& c : enters) Deliver(Notice::Enter, c);
    for (const Contact& c : stays) Deliver(Notice::Stay, c);
}

void PhysicsWorld::Deliver(Notice notice, const Contact& contact) {
    auto notify = [notice](const Ref<Collider>& self, const Ref<Collider>& other) {
        // The component list is copied before the first call, since a handler may change or
        // destroy the object that owns it.
        std::vector<Ref<Component>> listeners;
        if (self) {
            const auto& components = self->GetGameObject().Components();
            listeners.reserve(components.size());
            for (const auto& c : components) listeners.emplace_back(c.get());
        }
        for (const Ref<Component>& listener : listeners) {
            // Earlier handlers may have switched either side off.
            if (!self || !other || !self->IsRegistered() || !other->IsRegistered()) return;
            if (!listener || !listener->IsActiveAndEnabled()) continue;
            switch (notice) {
            case Notice::Enter: listener->OnTriggerEnter(*other); break;
            case Notice::Stay: listener->OnTriggerStay(*other); break;
            case Notice::Exit: listener->OnTriggerExit(*other); break;
            }
        }
    };
    notify(contact.first, contact.second);
    // The second side goes through the same checks afresh, so a handler on the first side that
    // disables either collider silences this call too.
    notify(contact.second, contact.first);
}

} // namespace Engine

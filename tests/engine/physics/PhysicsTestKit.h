/*
 * Sets up box colliders and records what they are told, for tests that drive a world by hand.
 * MakeBox places an object and its collider in one call. ContactJournal sits on such an object and
 * turns each trigger callback into a line of text, so a frame's notifications can be compared as a
 * plain list.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"

namespace PhysicsTestKit {

inline Engine::BoxCollider& MakeBox(Engine::World& world, const std::string& name, glm::vec3 position,
                                    glm::vec3 size = glm::vec3(1.0f), Engine::GameObject* parent = nullptr) {
    Engine::GameObject& object = world.CreateObject(name, parent);
    object.SetPosition(position);
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.size = size;
    return box;
}

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Writes every trigger notification its object receives as "<object> <kind> <other object>".
class ContactJournal : public Engine::Component {
public:
    // Not owned: the vector must outlive the notifications. Null keeps the journal silent. Several
    // journals may share one vector, which then shows the order of calls across objects.
    std::vector<std::string>* lines = nullptr;

    void OnTriggerEnter(Engine::Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Engine::Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Note("exit", other); }

private:
    void Note(const char* kind, Engine::Collider& other) {
        if (lines) lines->push_back(GetGameObject().name + " " + kind + " " + other.GetGameObject().name);
    }
};

} // namespace PhysicsTestKit

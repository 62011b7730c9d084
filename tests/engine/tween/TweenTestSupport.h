#pragma once
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace TweenTest {

constexpr float Frame = 1.0f / 60.0f;

// Runs a function in the update phase of every frame, before the tweens are stepped, so a
// test can act "in frame N" the way game code does.
class Hook : public Engine::Component {
public:
    std::function<void(std::int64_t frame)> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate(GetWorld().GetTime().FrameCount());
    }
};

inline std::int64_t FrameOf(Engine::World& world) { return world.GetTime().FrameCount(); }

// Steps until the given frame number has run.
inline void StepTo(Engine::World& world, std::int64_t frame) {
    while (world.GetTime().FrameCount() < frame) world.Step(Frame);
}

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace TweenTest

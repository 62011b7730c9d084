#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/startup/GameProcess.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISetting.h"

namespace ContentKit {

using namespace Sortwell;

// A level database of `count` copies of one level: the index wraps past ten, so a database of
// eleven or more keeps every counter value on a real level.
inline std::shared_ptr<LevelsDatabase> Repeated(const LevelData& level, int count = 12) {
    auto database = std::make_shared<LevelsDatabase>();
    database->levels.assign(static_cast<size_t>(count), level);
    return database;
}

inline ConveyorBeltData Belt(TypeConveyorBelt type, glm::vec3 position, std::vector<TypeColor> colors,
                             glm::vec3 rotation = glm::vec3(0.0f)) {
    ConveyorBeltData belt;
    belt.type = type;
    belt.position = position;
    belt.rotation = rotation;
    for (TypeColor color : colors) belt.cups.push_back({color, false});
    return belt;
}

inline TrayLineData Line(std::vector<TrayData> trays) {
    TrayLineData line;
    line.trays = std::move(trays);
    return line;
}

// Every test is a fresh run of the game: no process-wide state of the interface or the
// services carries over, and the world is new.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        world.reset();
        ResetAll();
    }
    static void ResetAll() { GameProcess::Reset(); }

    // Loads the game scene on the given screen and lets it come up (the camera fit takes 1.2 s).
    Engine::World& Load(std::shared_ptr<const LevelsDatabase> levels, int width = 1080, int height = 1920) {
        world->SetScreenSize(width, height);
        GameScene::Register(*world, std::move(levels));
        world->Service<Engine::SceneManager>().LoadScene(GameScene::Name);
        world->RunFor(1.5);
        return *world;
    }

    SortwellGameManager& Manager() { return *SortwellGameManager::instance; }
    Engine::Camera& MainCamera() { return *Engine::Camera::Main(*world); }
    Engine::GameObject& Named(const std::string& name) {
        Engine::GameObject* object = world->Find(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return *object;
    }

    // A press and release of the pointer at a pixel, one frame each.
    void Tap(glm::vec2 pixel) {
        world->Service<Engine::Input>().FeedPointerDown(pixel);
        world->Step(1.0f / 60.0f);
        world->Service<Engine::Input>().FeedPointerUp(pixel);
        world->Step(1.0f / 60.0f);
    }

    // The object a tap at this pixel reaches first.
    Engine::GameObject* HitAt(glm::vec2 pixel) {
        auto hit = world->Service<Engine::PhysicsWorld>().RaycastFromPixel(pixel);
        return hit && hit->collider ? &hit->collider->GetGameObject() : nullptr;
    }

    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
};

} // namespace ContentKit

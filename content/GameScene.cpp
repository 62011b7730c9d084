#include "content/GameScene.h"

#include <utility>

#include "engine/scene/SceneManager.h"

namespace Sortwell {

void GameScene::Register(Engine::World& world, std::shared_ptr<const LevelsDatabase> levels) {
    world.Service<Engine::SceneManager>().RegisterScene(Name, [levels = std::move(levels)](Engine::World&) {});
}

} // namespace Sortwell

#include "content/LoadingScene.h"

#include "content/GameScene.h"
#include "engine/scene/SceneManager.h"

namespace Sortwell {

void LoadingScene::Register(Engine::World& world) {
    world.Service<Engine::SceneManager>().RegisterScene(Name, [](Engine::World& sceneWorld) {
        sceneWorld.Service<Engine::SceneManager>().LoadScene(GameScene::Name);
    });
}

} // namespace Sortwell

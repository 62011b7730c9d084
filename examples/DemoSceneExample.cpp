// The engine's headless demo scene: a ring of hopping blocks driven by routines and tweens,
// a sweeper whose trigger volume counts the blocks it passes, and a spawner that makes and
// destroys short-lived sparks. Runs a few hundred frames at 60 fps and reports once a second.
//   build/bin/DemoSceneExample [frames]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

int triggerEnters = 0;
int triggerLeaves = 0;
int sparksMade = 0;

// Hops in place every `period` seconds, with a punch of scale on landing.
class Hopper : public Component {
public:
    float period = 1.0f;
    int hops = 0;

protected:
    void Start() override { StartRoutine(HopForever()); }

private:
    Routine HopForever() {
        while (true) {
            co_await WaitSeconds{period};
            GameObject& self = GetGameObject();
            Tweens::LocalJump(self, self.LocalPosition(), 0.6f, 1, 0.35f).OnComplete([this] {
                ++hops;
                Tweens::PunchScale(GetGameObject(), glm::vec3(0.2f), 0.25f);
            });
        }
    }
};

// Sweeps left and right; its trigger volume reports the blocks it passes.
class Sweeper : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++triggerEnters; }
    void OnTriggerExit(Collider&) override { ++triggerLeaves; }

protected:
    void Start() override { Sweep(6.0f); }

private:
    void Sweep(float x) {
        Tweens::MoveX(GetGameObject(), x, 1.5f).SetEase(Ease::InOutSine).OnComplete([this, x] { Sweep(-x); });
    }
};

// Makes a spark every 0.25 s that fades out and is destroyed 0.5 s later.
class Spawner : public Component {
protected:
    void Start() override { StartRoutine(Spawn()); }

private:
    Routine Spawn() {
        while (true) {
            co_await WaitSeconds{0.25f};
            GameObject& spark = GetWorld().CreateObject("Spark", &GetGameObject());
            spark.SetLocalPosition({std::sin(float(sparksMade)) * 3.0f, 2.0f, 0.0f});
            ++sparksMade;
            Ref<GameObject> ref = &spark;
            Tweens::Scale(spark, 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete([ref] {
                if (ref) ref->GetWorld().Destroy(ref.Get());
            });
        }
    }
};

void BuildDemo(World& world) {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "PrimaryCamera";
    cameraObject.SetPosition({0, 0, -20});
    cameraObject.AddComponent<Camera>().fieldOfView = 40.0f;

    for (int i = 0; i < 24; ++i) {
        float angle = float(i) / 24.0f * 6.2831853f;
        GameObject& block = world.CreateObject("Block " + std::to_string(i));
        block.SetPosition({std::cos(angle) * 5.0f, 0.0f, std::sin(angle) * 5.0f});
        block.AddComponent<Hopper>().period = 0.5f + 0.05f * float(i % 7);
        block.AddComponent<BoxCollider>().size = glm::vec3(0.8f);
    }

    GameObject& sweeper = world.CreateObject("Sweeper");
    sweeper.SetPosition({-6, 0, 0});
    sweeper.AddComponent<PhysicsBody>();
    auto& volume = sweeper.AddComponent<BoxCollider>();
    volume.size = {1.0f, 2.0f, 12.0f};
    volume.IsTrigger = true;
    volume.IsRaycastTarget = false;
    sweeper.AddComponent<Sweeper>();

    world.CreateObject("Spawner").AddComponent<Spawner>();
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: DemoSceneExample [frames > 0]\n");
        return 2;
    }
    World world;
    auto& scenes = world.Service<SceneManager>();
    scenes.RegisterScene("Demo", BuildDemo);
    scenes.LoadScene("Demo");
    std::printf("demo: headless, %d frames at 60 fps\n", frames);
    for (int f = 1; f <= frames; ++f) {
        world.Step(1.0f / 60.0f);
        if (f % 60 == 0 || f == frames) {
            auto hit = world.Service<PhysicsWorld>().RaycastFromPixel({540.0f, 960.0f});
            std::printf("t=%5.2fs scene=%s objects=%d tweens=%d routines=%d sparks=%d trigger enter/leave=%d/%d "
                        "centre ray=%s\n",
                        world.GetTime().GameTime(), scenes.ActiveSceneName().c_str(), world.ObjectCount(),
                        world.Service<TweenManager>().RunningCount(), world.Routines().RunningCount(), sparksMade,
                        triggerEnters, triggerLeaves,
                        hit && hit->collider ? hit->collider->GetGameObject().name.c_str() : "nothing");
        }
    }
    return 0;
}

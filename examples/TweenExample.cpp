// A cup hops from its belt into a tray slot (rise, jump, settle), the tray gives a little
// shake when it lands, and the camera eases its field of view. Prints the motion frame by frame.
#include <cstdio>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

int main() {
    Engine::World world;
    auto& camera = world.CreateObject("camera").AddComponent<Engine::Camera>();
    camera.fieldOfView = 13.2f;
    Engine::Tweens::FieldOfView(camera, 14.2f, 1.2f).SetEase(Engine::Ease::InOutSine);

    auto& tray = world.CreateObject("tray");
    tray.SetPosition({4, 0, 2});
    tray.SetLocalScale(glm::vec3(0.4f));
    auto& slot = world.CreateObject("slot", &tray);
    auto& cup = world.CreateObject("cup");
    cup.SetPosition({0, 0, -2});

    glm::vec3 p = cup.Position(), q = slot.Position();
    cup.SetParent(&slot, true);
    long long landedFrame = 0;
    Engine::Tweens::CreateSequence(world)
        .Append(Engine::Tweens::Move(cup, p + 0.2f * (q - p) + glm::vec3(0, 1.7f, 0), 0.27f).SetEase(Engine::Ease::InSine))
        .Append(Engine::Tweens::LocalJump(cup, {0, 0.8f, 0}, 5.5f, 1, 0.3f))
        .Append(Engine::Tweens::LocalMove(cup, {0, 0, 0}, 0.1f))
        .OnComplete([&] {
            landedFrame = world.GetTime().FrameCount();
            Engine::Tweens::ShakeScale(tray, 0.1f, 0.08f).OnComplete([&] { tray.SetLocalScale(glm::vec3(0.4f)); });
        });

    for (int frame = 1; frame <= 72; ++frame) {
        world.Step(1.0f / 60.0f);
        if (frame % 6 == 0 || frame == landedFrame) {
            glm::vec3 c = cup.Position();
            std::printf("frame %2d  t=%.3f  cup (%.2f, %.2f, %.2f)  tray scale %.3f  fov %.2f%s\n", frame,
                        world.GetTime().GameTime(), c.x, c.y, c.z, tray.LocalScale().x, camera.fieldOfView,
                        frame == landedFrame ? "  <- landed" : "");
        }
    }
    return landedFrame > 0 ? 0 : 1;
}

// Two scenes and a persistent object: switch from the title to the game, reload the game,
// ask for a scene that does not exist, then load the title in the background and hold it back
// until we let it in. Prints what happens along the way.
#include <cstdio>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Says when it wakes and when it goes, so the order of a scene change shows.
class Announcer : public Component {
public:
    std::string label;

protected:
    void Awake() override { std::printf("  [%s] awake\n", label.c_str()); }
    void OnDestroy() override { std::printf("  [%s] destroyed\n", label.c_str()); }
};

// Lives on the persistent object and counts the scenes it has seen.
class SessionCounter : public Component {
public:
    int scenesSeen = 0;

protected:
    void Start() override {
        Subscribe(GetWorld().Service<SceneManager>().onSceneLoaded, [this](const std::string& name) {
            ++scenesSeen;
            std::printf("  [session] scene '%s' is active (%d so far)\n", name.c_str(), scenesSeen);
        });
    }
};

void AddAnnouncer(World& world, const std::string& label) {
    world.CreateObject(label).AddComponent<Announcer>().label = label;
}

} // namespace

int main() {
    World world;
    auto& scenes = world.Service<SceneManager>();
    scenes.RegisterScene("Title", [](World& w) {
        AddAnnouncer(w, "title logo");
        AddAnnouncer(w, "play button");
    });
    scenes.RegisterScene("Game", [](World& w) { AddAnnouncer(w, "board"); });

    auto& session = world.CreateObject("Session");
    session.MarkPersistent();
    auto& counter = session.AddComponent<SessionCounter>();

    std::printf("Loading 'Title' (takes effect at the end of the frame)\n");
    scenes.LoadScene("Title");
    world.Step(Frame);

    std::printf("Switching to 'Game'\n");
    scenes.LoadScene("Game");
    world.Step(Frame);

    std::printf("Reloading the active scene '%s'\n", scenes.ActiveSceneName().c_str());
    scenes.LoadScene(scenes.ActiveSceneName());
    world.Step(Frame);

    std::printf("Asking for a scene that does not exist\n");
    std::fflush(stdout); // the error line goes to standard error
    scenes.LoadScene("Shop");
    world.Step(Frame);
    std::printf("  still in '%s'\n", scenes.ActiveSceneName().c_str());

    std::printf("Loading 'Title' in the background, held back\n");
    scenes.simulatedLoadSeconds = 0.5f;
    auto op = scenes.LoadSceneAsync("Title");
    op->IsActivationAllowed = false;
    for (int frame = 1; frame <= 60; ++frame) {
        world.Step(Frame);
        if (frame % 15 == 0) std::printf("  after %d frames: progress %.2f, done %s\n", frame, op->Progress(),
                                         op->IsDone() ? "yes" : "no");
    }
    std::printf("Allowing activation\n");
    op->IsActivationAllowed = true;
    world.Step(Frame);
    std::printf("  progress %.2f, done %s, active '%s'\n", op->Progress(), op->IsDone() ? "yes" : "no",
                scenes.ActiveSceneName().c_str());

    std::printf("The session object survived every change and saw %d scenes\n", counter.scenesSeen);
    return 0;
}

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace UISystems {

// Shows one authored tutorial step on the tutorial screen. The UI manager switches to its
// tutorial state and passes the step number on through its tutorial slot, which the live
// tutorial manager fills when it comes up.
class TutorialManager : public Engine::Component {
public:
    // The manager that serves the UI manager; a destroyed one counts as none.
    static inline Engine::Ref<TutorialManager> instance;

    // Step i is entry i.
    std::vector<Engine::Ref<Engine::GameObject>> _listTutorial;

    // Hides every step, then shows step `id` if the list has it.
    void SetTutorial(int id);

protected:
    void Awake() override;
};

} // namespace UISystems

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "engine/ui/RectTransform.h"

namespace UISystems {

// The entrance of the level-complete screen: the ribbon drops in, then the title, the earned
// stars one by one and the next button spring up. Runs each time a level is completed.
class UIAnimator : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> topRibbon;
    Engine::Ref<Engine::RectTransform> levelCompleteTextContainer;
    // One child per star slot; the first child of each slot is the star itself.
    Engine::Ref<Engine::RectTransform> starsContainer;
    Engine::Ref<Engine::RectTransform> nextButton;

    static constexpr float RibbonDrop = 250.0f;
    static constexpr float RibbonSeconds = 0.5f;
    static constexpr float TitleSeconds = 0.3f;
    static constexpr float StarSeconds = 0.2f;
    static constexpr float ButtonSeconds = 0.2f;

    void StartLevelCompleteAnimation(int starsCount);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine LevelCompleteSequence(int starsCount);

    // Where the ribbon rests; a sequence started again mid-way drops it from there, not from
    // wherever the last drop had got to.
    glm::vec2 ribbonRest{0.0f};
    Engine::RoutineHandle sequence;
};

} // namespace UISystems

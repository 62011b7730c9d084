#include "game/ui/TutorialManager.h"

#include <cstddef>

#include "game/ui/UIManager.h"

namespace UISystems {

void TutorialManager::Awake() {
    // A second manager while one is live stays out of the way: the first keeps the slot.
    if (instance) return;
    instance = this;
    UIManager::onTotorial.Assign(*this, [this](int id) { SetTutorial(id); });
}

void TutorialManager::SetTutorial(int id) {
    for (const auto& step : _listTutorial)
        if (Engine::GameObject* object = step.Get()) object->SetActive(false);
    // An id the list has no entry for leaves every step hidden rather than reading past the end.
    if (id < 0 || static_cast<std::size_t>(id) >= _listTutorial.size()) return;
    if (Engine::GameObject* object = _listTutorial[static_cast<std::size_t>(id)].Get()) object->SetActive(true);
}

} // namespace UISystems

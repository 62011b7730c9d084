/*
 * On each update, sets the opacity of this object's own canvas group from the state of the
 * followed screen's group.
 */
#include "content/ScreenUnderlay.h"

#include "engine/core/GameObject.h"

namespace Sortwell {

float ScreenUnderlay::AlphaFor(const Engine::CanvasGroup& followed) {
    return followed.blocksPointer ? 1.0f : followed.alpha;
}

void ScreenUnderlay::Update() { Follow(); }

void ScreenUnderlay::Follow() {
    Engine::CanvasGroup* own = GetGameObject().GetComponent<Engine::CanvasGroup>();
    if (!own) return;
    const Engine::CanvasGroup* followed = screen.Get();
    // With no screen to follow, the sheet turns fully transparent and covers nothing.
    own->alpha = followed ? AlphaFor(*followed) : 0.0f;
}

} // namespace Sortwell

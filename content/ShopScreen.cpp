#include "content/ShopScreen.h"

namespace Sortwell {

void ShopScreen::Build(Engine::World&, Engine::GameObject&, UISystems::UIManager&) {}

} // namespace Sortwell

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace UISystems {

// One item of the item shop: a frame, the item's picture (hidden until the item is owned) and a
// highlight contour round it.
class ShopButton : public Engine::Component {
public:
    static constexpr float SelectedAlpha = 1.0f;
    static constexpr float UnselectedAlpha = 0.15f;

    Engine::Ref<Engine::Image> containerImage;
    Engine::Ref<Engine::Image> itemImage;
    Engine::Ref<Engine::Image> contour;
    Engine::Ref<Engine::Button> thisButton;

    void Lock();
    void Unlock();
    void Configure(Engine::SpritePtr sprite);
    void SetSelected(bool state);
    void SetContainerSprite(Engine::SpritePtr sprite);

protected:
    void Awake() override;
    void Start() override;
};

} // namespace UISystems

#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/ShopButton.h"
#include "game/ui/UIManager.h"

namespace UISystems {

using OnRewardedVideoPressed = Engine::Event<int>;
using OnItemSelected = Engine::Event<int>;

// The item shop: a grid of collectible items, one ShopButton per child of buttonsParent, with
// a preview of each under rotatingItemParent. A paid random unlock draws the winner among the
// items not yet owned and saves it together with the charge, in one write, before anything
// moves; then a three-second roulette over the candidates, slowing as it goes, lands on it. So
// a kill or a closed shop mid-roulette never takes coins for nothing, and a disk that fails
// the write refuses the purchase before any coin is taken, the unlock button shaking as a
// refused press does. (A store already keeping to memory for the run takes the purchase there.)
class ShopManager : public Engine::Component {
public:
    static inline const std::string NotEnoughSpritesMessage =
        "Not enough Sprites added to the itemsSprites Array, configuration Impossible";
    // How long the roulette runs before it settles.
    static constexpr float SuspenseSeconds = 3.0f;

    // --- process-wide ---
    static inline OnRewardedVideoPressed onRewardedVideoPressed;
    static inline OnItemSelected onItemSelected;

    // --- editor values ---
    Engine::Ref<UIManager> uiManager;
    Engine::Ref<Engine::GameObject> buttonsParent;
    std::vector<Engine::SpritePtr> itemsSprites;
    std::vector<Engine::Ref<ShopButton>> shopButtons; // filled by LoadData
    int itemPrice = 0;
    Engine::Ref<Engine::Button> unlockRandomButton;
    Engine::Ref<Engine::Text> unlockRandomPriceText;
    bool unlocking = false;
    Engine::Ref<Engine::GameObject> rotatingItemParent;
    Engine::SpritePtr lockedSprite;
    Engine::SpritePtr unlockedSprite;
    Engine::Ref<Engine::AudioSource> randomSound;       // optional
    Engine::Ref<Engine::AudioSource> unlockedItemSound; // optional
    int rewardAmount = 0;
    Engine::Ref<Engine::Text> rewardVideoAmountText;
    std::vector<int> unlockableItems;

    void LoadData();
    void AddListeners();
    void OpenShop();
    void SelectItem(int itemIndex);
    void Switch(int itemIndex);
    void ShowItem(int itemIndex);
    void UnlockItem();
    void UnlockItem(int itemIndex);
    bool IsItemUnlocked(int itemIndex) const;
    bool AllItemsUnlocked() const;
    // Whether the balance pays for a random unlock.
    bool CanPay() const;
    void RewardVideoButtonCallback();
    void CloseShop();
    // Another tab of the game saved: items it unlocked show as owned here too, and the unlock
    // button follows the balance as saved now.
    void FollowSavedItems();

    // The item the running roulette points at, or -1 when no unlock is under way.
    int PendingItem() const { return chosen; }
    // The item the running unlock has already won and saved, or -1.
    int WonItem() const { return winner; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    int ItemCount() const;
    // Draws the winner and saves it with the charge; false (nothing charged) if that cannot be
    // saved.
    bool BuyRandomItem();
    Engine::Routine UnlockRandomItem();
    void CompleteUnlock();
    void PlaySound(const Engine::Ref<Engine::AudioSource>& sound) const;

    int chosen = -1;
    int winner = -1;
    Engine::RoutineHandle unlockRoutine;
};

} // namespace UISystems

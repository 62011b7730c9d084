#include "game/ui/ShopManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/StoreService.h"
#include "engine/time/Time.h"
#include "game/services/Audio_Manager.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/RefusedPress.h"

namespace UISystems {

void ShopManager::Start() {
    if (Engine::Text* text = rewardVideoAmountText.Get()) {
        // Appended rather than "+" + to_string(...): g++ 12 at -O3 warns (-Wrestrict) inside
        // the library's operator+ for a one-character literal.
        text->text = std::string(1, '+').append(std::to_string(rewardAmount));
    }
    if (Engine::Text* text = unlockRandomPriceText.Get()) text->text = std::to_string(itemPrice);
    LoadData();
    AddListeners();
    Subscribe(GetWorld().Service<Engine::StoreService>().onChangedElsewhere, [this] { FollowSavedItems(); });
}

void ShopManager::FollowSavedItems() {
    // A running unlock ends on the winner it saved and brings the shop up to date then.
    if (unlocking) return;
    for (size_t i = 0; i < shopButtons.size(); ++i)
        if (ShopButton* button = shopButtons[i].Get())
            if (IsItemUnlocked(static_cast<int>(i))) {
                button->Unlock();
                button->SetContainerSprite(unlockedSprite);
            }
    OpenShop();
}

void ShopManager::OnEnable() { OpenShop(); }

void ShopManager::Update() {
    if (!GetWorld().Service<Engine::Input>().IsKeyPressed(Engine::Key::A)) return;
    // The tester's key answers as the Random button does: a balance that cannot pay gets
    // nothing, instead of an item bought on credit and a balance below zero.
    if (!CanPay()) return;
    UnlockItem();
}

bool ShopManager::CanPay() const { return UIManager::COINS >= itemPrice; }

void ShopManager::OnDisable() {
    // The won item is saved already; a routine does not survive its object being switched
    // off, so a shop closed mid-roulette shows the winner at once.
    if (!unlocking) return;
    StopRoutine(unlockRoutine);
    if (winner >= 0)
        CompleteUnlock();
    else
        unlocking = false;
}

void ShopManager::OnApplicationQuit() {
    if (unlocking && winner >= 0) {
        StopRoutine(unlockRoutine);
        CompleteUnlock();
    }
}

int ShopManager::ItemCount() const {
    const Engine::GameObject* parent = buttonsParent.Get();
    return parent ? parent->ChildCount() : 0;
}

void ShopManager::LoadData() {
    UnlockItem(0);
    const int count = ItemCount();
    shopButtons.assign(static_cast<size_t>(count), nullptr);
    if (static_cast<int>(itemsSprites.size()) < count) {
        Engine::Log::Error(NotEnoughSpritesMessage);
        return;
    }
    Engine::GameObject* parent = buttonsParent.Get();
    for (int i = 0; i < count; ++i) {
        const bool owned = IsItemUnlocked(i);
        Engine::GameObject* child = parent->GetChild(i);
        ShopButton* button = child ? child->GetComponent<ShopButton>() : nullptr;
        if (!button) {
            Engine::Log::Error("Shop item " + std::to_string(i) + " (" + (child ? child->name : std::string("?")) +
                               ") has no ShopButton; it is left as built");
            continue;
        }
        button->Configure(itemsSprites[static_cast<size_t>(i)]);
        if (i == 0) button->SetSelected(true);
        shopButtons[static_cast<size_t>(i)] = button;
        if (owned) {
            button->SetContainerSprite(unlockedSprite);
        } else {
            button->Lock();
            button->SetContainerSprite(lockedSprite);
        }
    }
    if (!CanPay())
        if (Engine::Button* unlock = unlockRandomButton.Get()) unlock->interactable = false;
}

void ShopManager::AddListeners() {
    Engine::GameObject* parent = buttonsParent.Get();
    if (!parent) return;
    Engine::Ref<ShopManager> self = this;
    int index = 0;
    for (Engine::Button* button : parent->GetComponentsInChildren<Engine::Button>()) {
        const int itemIndex = index++;
        button->onClick.Add([self, itemIndex] {
            if (ShopManager* shop = self.Get()) shop->SelectItem(itemIndex);
        });
    }
}

void ShopManager::OpenShop() {
    Engine::Button* unlock = unlockRandomButton.Get();
    if (!unlock) return;
    unlock->interactable = CanPay();
    if (AllItemsUnlocked()) unlock->GetGameObject().SetActive(false);
}

void ShopManager::SelectItem(int itemIndex) {
    Switch(itemIndex);
    ShowItem(itemIndex);
}

void ShopManager::Switch(int itemIndex) {
    for (size_t i = 0; i < shopButtons.size(); ++i)
        if (ShopButton* button = shopButtons[i].Get()) button->SetSelected(static_cast<int>(i) == itemIndex);
}

void ShopManager::ShowItem(int itemIndex) {
    onItemSelected.Raise(itemIndex);
    if (Engine::GameObject* previews = rotatingItemParent.Get())
        for (int i = 0; i < previews->ChildCount(); ++i) previews->GetChild(i)->SetActive(i == itemIndex);
    PlaySound(randomSound);
}

void ShopManager::UnlockItem() {
    if (unlocking) return;
    // A switched-off shop runs no routine: it would take nothing and unlock nothing, but leave
    // the shop believing an unlock is under way.
    if (!GetGameObject().IsActiveInHierarchy()) return;
    if (!BuyRandomItem()) {
        if (Engine::Button* unlock = unlockRandomButton.Get()) RefusedPress::Play(unlock->GetGameObject());
        return;
    }
    unlocking = true;
    unlockRoutine = StartRoutine(UnlockRandomItem());
    OpenShop();
}

bool ShopManager::BuyRandomItem() {
    unlockableItems.clear();
    const int count = ItemCount();
    for (int i = 0; i < count; ++i)
        if (!IsItemUnlocked(i)) unlockableItems.push_back(i);
    winner = unlockableItems.empty()
                 ? -1
                 : unlockableItems[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(unlockableItems.size())))];
    // The balance is not tested here (the button and the key test it first), only kept in range.
    const int balance = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(UIManager::COINS) - itemPrice,
                                                                  std::numeric_limits<int>::min(),
                                                                  std::numeric_limits<int>::max()));
    std::vector<Engine::KeyValueStore::Entry> purchase{{PlayerPrefsManager::COINSKEY, balance}};
    if (winner >= 0) purchase.push_back({PlayerPrefsManager::ItemKey(winner), 1});
    if (!PlayerPrefsManager::SaveTogether(purchase)) {
        Engine::Log::Error("Random unlock not bought: the purchase could not be saved, so no coins were taken");
        winner = -1;
        return false;
    }
    UIManager::COINS = balance;
    if (UIManager* manager = UIManager::instance.Get()) manager->UpdateCoins();
    return true;
}

void ShopManager::UnlockItem(int itemIndex) { PlayerPrefsManager::SetItemUnlockedState(itemIndex, 1); }

bool ShopManager::IsItemUnlocked(int itemIndex) const {
    return PlayerPrefsManager::GetItemUnlockedState(itemIndex) == 1;
}

bool ShopManager::AllItemsUnlocked() const {
    const int count = ItemCount();
    int owned = 0;
    for (int i = 0; i < count; ++i)
        if (IsItemUnlocked(i)) ++owned;
    return owned == count;
}

void ShopManager::RewardVideoButtonCallback() { onRewardedVideoPressed.Raise(rewardAmount); }

void ShopManager::CloseShop() {
    if (UIManager* manager = uiManager.Get()) manager->CloseShop();
}

Engine::Routine ShopManager::UnlockRandomItem() {
    if (winner < 0) {
        unlocking = false;
        co_return;
    }

    const Engine::Time& time = GetWorld().GetTime();
    float elapsed = 0.0f;
    float stepInterval = time.DeltaTime();
    float stepTimer = 0.0f;
    chosen = unlockableItems.front();
    Switch(chosen);
    co_await Engine::NextFrame{};

    while (elapsed < SuspenseSeconds) {
        // Settled early (the shop was closed): nothing left to do.
        if (chosen < 0) co_return;
        const float frameTime = time.DeltaTime();
        stepTimer += frameTime;
        // Each step waits one frame longer than the last, so the roulette slows to a stop.
        if (stepTimer >= stepInterval) {
            stepInterval += frameTime;
            stepTimer = 0.0f;
            if (!unlockableItems.empty())
                chosen = unlockableItems[static_cast<size_t>(
                    Engine::Random::Range(0, static_cast<int>(unlockableItems.size())))];
            Switch(chosen);
            PlaySound(randomSound);
        }
        elapsed += frameTime;
        co_await Engine::NextFrame{};
    }
    if (chosen < 0) co_return;
    CompleteUnlock();
}

void ShopManager::CompleteUnlock() {
    // The roulette lands on what was saved when the coins were taken.
    const int item = winner;
    chosen = -1;
    winner = -1;
    if (GetGameObject().IsDestroyRequested()) {
        // Going away with the scene: the purchase is saved, nothing is left to show.
        unlocking = false;
        return;
    }
    Switch(item);
    if (item < static_cast<int>(shopButtons.size()))
        if (ShopButton* button = shopButtons[static_cast<size_t>(item)].Get()) {
            button->Unlock();
            button->SetContainerSprite(unlockedSprite);
        }
    ShowItem(item);
    PlaySound(unlockedItemSound);
    unlocking = false;
    // The last item just went: the unlock button must not stay up to take coins for nothing.
    OpenShop();
}

void ShopManager::PlaySound(const Engine::Ref<Engine::AudioSource>& sound) const {
    Engine::AudioSource* source = sound.Get();
    if (!source || !source->IsActiveAndEnabled()) return;
    // The shop's own sources answer to the player's sound switch like every other sound.
    if (Sortwell::Audio_Manager* audio = Sortwell::Audio_Manager::instance.Get())
        if (audio->soundMute) return;
    source->Play();
}

} // namespace UISystems

#include "game/board/SortwellGameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticKind.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventSystem.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/RoutingOrder.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ClickEffect.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

namespace {

using UISystems::GameState;
using UISystems::UIManager;

// Spacing of the tray lines along world x, and the offset of a lone line so it stands centred.
constexpr float TrayLineSpacing = 2.7f;
constexpr float SingleTrayLineOffset = 1.3f;
// Longest a won board waits for cups still on their way into trays before it is cleared: a
// group of twelve leaves its belt over about 1.4 s and each flight takes 0.67 s.
constexpr double MaxLandingWait = 3.0;

// Every level ends once: the first of a win and a loss to set the state wins.
bool IsLevelOver() {
    return UIManager::gameState == GameState::LEVELCOMPLETE || UIManager::gameState == GameState::GAMEOVER;
}

// A refused press: the cup wobbles in place.
void ShakeCup(Cup& cup) { Engine::Tweens::ShakePosition(cup.GetGameObject(), 0.05f, 0.03f, 10, 90.0f, false, true); }

int FrontTrayCupCount(const TraysCtr* line) {
    if (!line || line->trays.empty()) return 0;
    const Tray* front = line->trays.front().Get();
    return front ? static_cast<int>(front->cups.size()) : 0;
}

// Missing entries sort after every real one.
float WorldX(const Engine::Component* component) {
    return component ? component->GetGameObject().Position().x : std::numeric_limits<float>::infinity();
}

// The tables are indexed straight by the enumeration values of the level records, so a value
// the content has no entry for must be caught here rather than read past the end.
template <class T>
const T* LookUp(const std::vector<T>& table, int index, const char* kind, const char* valueName) {
    if (index >= 0 && index < static_cast<int>(table.size())) return &table[static_cast<size_t>(index)];
    Engine::Log::Error(std::string("SortwellGameManager: no ") + kind + " for " + valueName + " " +
                       std::to_string(index) + " (the table has " + std::to_string(table.size()) +
                       " entries); the piece is left out");
    return nullptr;
}

const Engine::Template& NoTemplate() {
    static const Engine::Template empty;
    return empty;
}

} // namespace

// --- lifecycle ---

void SortwellGameManager::Awake() {
    if (!instance) instance = this;
}

void SortwellGameManager::Start() {
    Subscribe(UIManager::onLevelCompleteSet, [this](int starsCount) { IncreaseLevelIndex(starsCount); });
    Subscribe(UIManager::onNextLevelButtonPressed, [this] { NextLevel(); });
    Subscribe(UIManager::onRetryButtonPressed, [this] { RetryLevel(); });
    StartGame();
}

void SortwellGameManager::Update() {
    if (!IsTools) CheckForCupClick();
}

// --- level flow ---

void SortwellGameManager::StartGame() {
    if (IsTools) return;
    InitializeGame();
    StartRoutine(CheckCallGameOver());
}

void SortwellGameManager::InitializeGame() {
    SpawnLevel();
    DeleteAll();
    if (IsVideo) currentLevelIndex = 0;

    // Held here so the records stay put while the board is built from them.
    std::shared_ptr<const LevelsDatabase> database = levelsDatabase;
    if (!database) {
        Engine::Log::Error("SortwellGameManager: no level database is set; the board stays empty");
        return;
    }
    const int levelCount = static_cast<int>(database->levels.size());
    if (levelCount == 0) {
        Engine::Log::Error("SortwellGameManager: the level database holds no levels; the board stays empty");
        return;
    }
    if (currentLevelIndex < 0 || currentLevelIndex >= levelCount) return;

    const LevelData& level = database->levels[static_cast<size_t>(currentLevelIndex)];
    LoadTrayLines(level.trayLines);
    LoadConveyorBelts(level.conveyorBelts);

    waitingSlotList.clear();
    for (const auto& slotRef : waitingSlots) {
        WaitingSlot* slot = slotRef.Get();
        if (!slot) continue;
        slot->Init();
        waitingSlotList.push_back(slot);
    }
}

void SortwellGameManager::SpawnLevel() {
    int counter = UISystems::PlayerPrefsManager::GetInt(UISystems::KeyOf(UISystems::TYPELEVEL::LEVEL), 0);
    if (counter < 0) {
        // Only a damaged store holds a negative counter; the first level is the safe place to be.
        Engine::Log::Error("SortwellGameManager: the saved \"LEVEL\" counter is " + std::to_string(counter) +
                           ", below 0; level 0 is played");
        counter = 0;
    }
    currentLevelIndex = counter;

    const std::int64_t levelCount = levelsDatabase ? static_cast<std::int64_t>(levelsDatabase->levels.size()) : 0;
    std::int64_t index = counter;
    // Past the last level the game cycles through the levels after the first ten, which are
    // played once each. The sums are wide so that a counter near the top of the int range
    // cannot overflow them.
    if (static_cast<std::int64_t>(counter) + 1 > levelCount) {
        if (levelCount >= 11) {
            index = 9 + (static_cast<std::int64_t>(counter) - 9) % (levelCount - 10);
        } else if (levelCount > 0) {
            // Too few levels to keep the first ten aside: start over from the first, rather than
            // leave a finished player on an empty board that can be neither won nor lost.
            index = counter % levelCount;
        }
    }
    currentLevelIndex = static_cast<int>(index);

    LoadLevel(currentLevelIndex);
    UpdateCamera();
}

void SortwellGameManager::LoadLevel(int levelIndex) {
    CallWaitAction(0.4f, [levelIndex] {
        int tutorialId = -1;
        switch (levelIndex) {
        case 0: tutorialId = 0; break;
        case 1: tutorialId = 1; break;
        case 5: tutorialId = 2; break;
        case 10: tutorialId = 3; break;
        default: return;
        }
        if (UIManager* ui = UIManager::instance.Get()) ui->SetTutorial(tutorialId);
    });
}

void SortwellGameManager::IncreaseLevelIndex(int /*starsCount*/) { AdvanceToNextLevel(); }

void SortwellGameManager::AdvanceToNextLevel() {
    if (currentLevelIndex < std::numeric_limits<int>::max()) ++currentLevelIndex;
    UISystems::PlayerPrefsManager::SetInt(UISystems::KeyOf(UISystems::TYPELEVEL::LEVEL), currentLevelIndex);
}

void SortwellGameManager::NextLevel() {
    Engine::Log::Info("NextLevel");
    InitializeGame();
}

void SortwellGameManager::RetryLevel() {
    Engine::Log::Info("RetryLevel");
    InitializeGame();
}

void SortwellGameManager::ReloadLevel() {
    auto& scenes = GetWorld().Service<Engine::SceneManager>();
    scenes.LoadScene(scenes.ActiveSceneName());
}

void SortwellGameManager::NextTray() {}

void SortwellGameManager::CallWaitAction(float timer, std::function<void()> action) {
    SortwellGameManager* manager = instance.Get();
    if (!manager) return;
    manager->StartRoutine(manager->WaitAction(timer, std::move(action)));
}

Engine::Routine SortwellGameManager::WaitAction(float timer, std::function<void()> action) {
    co_await Engine::WaitSeconds{timer};
    if (action) action();
}

// --- board construction ---

const Engine::Template& SortwellGameManager::GetTrayTemplate(TypeTray trayType) const {
    const auto* found = LookUp(trayTemplates, static_cast<int>(trayType), "tray template", "tray kind");
    return found ? *found : NoTemplate();
}

const Engine::Template& SortwellGameManager::GetConveyorBeltTemplate(TypeConveyorBelt type) const {
    const auto* found = LookUp(conveyorBeltTemplates, static_cast<int>(type), "belt template", "belt kind");
    return found ? *found : NoTemplate();
}

const Engine::Template& SortwellGameManager::GetCupTemplate(TypeColor color) const {
    const auto* found = LookUp(cupTemplates, static_cast<int>(color), "cup template", "colour");
    return found ? *found : NoTemplate();
}

std::shared_ptr<const Engine::Material> SortwellGameManager::GetMaterial(TypeColor color) const {
    const auto* found = LookUp(cupMaterials, static_cast<int>(color), "colour material", "colour");
    return found ? *found : nullptr;
}

void SortwellGameManager::LoadTrayLines(const std::vector<TrayLineData>& trayLines) {
    Engine::GameObject* parent = trayLineParent.Get();
    if (!parent) {
        if (!trayLines.empty())
            Engine::Log::Error("SortwellGameManager: trayLineParent is not set; " + std::to_string(trayLines.size()) +
                               " tray lines are left out");
        return;
    }
    Engine::World& world = GetWorld();
    const glm::vec3 anchor = parent->Position();
    float x = trayLines.size() == 1 ? anchor.x + SingleTrayLineOffset : anchor.x;

    for (size_t i = 0; i < trayLines.size(); ++i) {
        // The offset grows with the index, so the gaps widen from the third line on.
        x += TrayLineSpacing * static_cast<float>(i);

        Engine::GameObject* lineObject = world.Instantiate(trayLineTemplate, parent);
        TraysCtr* line = lineObject ? lineObject->GetComponent<TraysCtr>() : nullptr;
        if (!line) {
            Engine::Log::Error("SortwellGameManager: tray line " + std::to_string(i) +
                               " could not be made (trayLineTemplate is empty or has no TraysCtr); it is left out");
            if (lineObject) world.Destroy(lineObject);
            continue;
        }
        lineObject->SetPosition({x, anchor.y, anchor.z});

        TrayList trays;
        const auto& records = trayLines[i].trays;
        for (size_t t = 0; t < records.size(); ++t) {
            const TrayData& record = records[t];
            const Engine::Template* trayTemplate =
                LookUp(trayTemplates, static_cast<int>(record.trayType), "tray template", "tray kind");
            if (!trayTemplate || !LookUp(cupMaterials, static_cast<int>(record.color), "colour material", "colour"))
                continue;
            Engine::GameObject* trayObject = world.Instantiate(*trayTemplate, lineObject);
            Tray* tray = trayObject ? trayObject->GetComponent<Tray>() : nullptr;
            if (!tray) {
                Engine::Log::Error("SortwellGameManager: tray " + std::to_string(t) + " of tray line " +
                                   std::to_string(i) + " could not be made (its template is empty or has no Tray); it is left out");
                if (trayObject) world.Destroy(trayObject);
                continue;
            }
            tray->trayType = record.trayType;
            tray->SetColor(GetMaterial(record.color), record.color);
            tray->SetHide(record.hide);
            trays.push_back(tray);
        }
        line->Initialize(std::move(trays));
        traysCtrs.push_back(line);
    }
}

void SortwellGameManager::LoadConveyorBelts(const std::vector<ConveyorBeltData>& conveyorBeltDataList) {
    Engine::GameObject* parent = conveyorBeltParent.Get();
    if (!parent) {
        if (!conveyorBeltDataList.empty())
            Engine::Log::Error("SortwellGameManager: conveyorBeltParent is not set; " +
                               std::to_string(conveyorBeltDataList.size()) + " belts are left out");
        return;
    }
    Engine::World& world = GetWorld();

    for (size_t b = 0; b < conveyorBeltDataList.size(); ++b) {
        const ConveyorBeltData& record = conveyorBeltDataList[b];
        const Engine::Template* beltTemplate =
            LookUp(conveyorBeltTemplates, static_cast<int>(record.type), "belt template", "belt kind");
        if (!beltTemplate) continue;
        Engine::GameObject* beltObject = world.Instantiate(*beltTemplate, record.position, record.rotation, parent);
        ConveyorBelt* belt = beltObject ? beltObject->GetComponent<ConveyorBelt>() : nullptr;
        if (!belt) {
            Engine::Log::Error("SortwellGameManager: belt " + std::to_string(b) +
                               " could not be made (its template is empty or has no ConveyorBelt); it is left out");
            if (beltObject) world.Destroy(beltObject);
            continue;
        }
        belt->type = record.type;

        CupList cups;
        for (size_t c = 0; c < record.cups.size(); ++c) {
            const CupData& cupRecord = record.cups[c];
            // Authoring mode shows every colour on the one neutral cup, through its material.
            const Engine::Template* cupTemplateToUse =
                IsTools ? &cupTemplate : LookUp(cupTemplates, static_cast<int>(cupRecord.color), "cup template", "colour");
            if (!cupTemplateToUse ||
                !LookUp(cupMaterials, static_cast<int>(cupRecord.color), "colour material", "colour"))
                continue;
            Engine::GameObject* cupObject = world.Instantiate(*cupTemplateToUse, beltObject);
            Cup* cup = cupObject ? cupObject->GetComponent<Cup>() : nullptr;
            if (!cup) {
                Engine::Log::Error("SortwellGameManager: cup " + std::to_string(c) + " of belt " + std::to_string(b) +
                                   " could not be made (its template is empty or has no Cup); it is left out");
                if (cupObject) world.Destroy(cupObject);
                continue;
            }
            cup->SetColor(GetMaterial(cupRecord.color), cupRecord.color);
            cup->SetHide(cupRecord.hide);
            cups.push_back(cup);
        }
        belt->InitializeBelt(std::move(cups));
        conveyorBelts.push_back(belt);
    }
}

void SortwellGameManager::DeleteAll() {
    Engine::World& world = GetWorld();
    // Everything under the two anchors is board.
    if (Engine::GameObject* parent = conveyorBeltParent.Get())
        for (Engine::GameObject* child : parent->Children()) world.Destroy(child);
    if (Engine::GameObject* parent = trayLineParent.Get())
        for (Engine::GameObject* child : parent->Children()) world.Destroy(child);
    // The slots stay for the next level; only what they hold goes.
    for (const auto& slotRef : waitingSlots) {
        WaitingSlot* slot = slotRef.Get();
        if (!slot) continue;
        for (const auto& cup : slot->cups)
            if (Cup* c = cup.Get()) world.Destroy(&c->GetGameObject());
        slot->cups.clear();
        slot->promisedCups.clear();
    }
    for (const auto& cup : listCupAnim)
        if (Cup* c = cup.Get()) world.Destroy(&c->GetGameObject());
    traysCtrs.clear();
    conveyorBelts.clear();
    listCupAnim.clear();
}

void SortwellGameManager::UpdateCamera() {
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    const Engine::World& world = GetWorld();
    Engine::Tweens::FieldOfView(*camera, FittedFieldOfView(world.ScreenWidth(), world.ScreenHeight()), 1.2f)
        .SetEase(Engine::Ease::InOutSine);
}

float SortwellGameManager::FittedFieldOfView(int screenWidth, int screenHeight) {
    // Taller screens need a wider view to show the whole board; 4:3 and wider keep the narrowest.
    const double aspect = static_cast<double>(screenHeight) / static_cast<double>(std::max(screenWidth, 1));
    const double t = std::clamp((aspect - 1.33) / 0.78, 0.0, 1.0);
    return static_cast<float>(13.2 + 1.8 * t);
}

// --- taps and routing ---

void SortwellGameManager::CheckForCupClick() {
    Engine::World& world = GetWorld();
    const Engine::Input& input = world.Service<Engine::Input>();
    if (!input.IsPointerPressed() || IsPointerOverUIObject()) return;

    auto hit = world.Service<Engine::PhysicsWorld>().RaycastFromPixel(input.PointerPosition());
    if (!hit) return;
    Vibration_Manager::Request(Engine::HapticKind::LightImpact);
    Engine::Collider* collider = hit->collider.Get();
    if (!collider) return;
    Engine::GameObject& hitObject = collider->GetGameObject();

    if (hitObject.tag == "Cup") {
        if (Cup* cup = hitObject.GetComponent<Cup>()) {
            Audio_Manager::Play("Click");
            ShakeCup(*cup);
            Vibration_Manager::Request(Engine::HapticKind::MediumImpact);
        }
        return;
    }
    if (hitObject.tag != "Arrow") return;

    // The arrow's collider sits three levels below its belt in the belt template.
    Engine::GameObject* beltObject = hitObject.Parent();
    for (int level = 1; level < 3 && beltObject; ++level) beltObject = beltObject->Parent();
    ConveyorBelt* belt = beltObject ? beltObject->GetComponent<ConveyorBelt>() : nullptr;
    if (!belt || belt->cupsOnBelt.empty()) return;
    ClickEffect* effect = hitObject.GetComponent<ClickEffect>();
    if (!effect) {
        Engine::Log::Error("SortwellGameManager: the arrow " + hitObject.name + " has no ClickEffect; the press is ignored");
        return;
    }
    if (!effect->Isclick) return;
    effect->EffectClick(&SortwellGameManager::CallWaitAction);
    // The press effect may have changed the row; read the front cup only now.
    if (belt->cupsOnBelt.empty()) return;
    if (Cup* front = belt->cupsOnBelt.front().Get()) OnCupClicked(*front);
}

bool SortwellGameManager::IsPointerOverUIObject() {
    Engine::World& world = GetWorld();
    const Engine::EventSystem* events = world.FindService<Engine::EventSystem>();
    if (!events) return false;
    return events->IsPointerOverUI(world.Service<Engine::Input>().PointerPosition());
}

void SortwellGameManager::OnCupClicked(Cup& cup) {
    // A cup already bound for a tray or a waiting slot is as good as gone: its flight starts
    // as soon as its routine sees it, which may be a frame after it stood still at the front.
    // Sending it again would count it in two places.
    if (cup.IsMove || cup.IsAnim) return;
    const ConveyorBelt* cupBelt = cup.ConveyorBeltCrl.Get();
    if (Isplayinganimation || cup.CurrentState != CupState::Active || !cupBelt || !cupBelt->IsActiveStart) {
        ShakeCup(cup);
        Vibration_Manager::Request(Engine::HapticKind::MediumImpact);
        return;
    }

    // Shared by the completion steps and the delayed retry, which may outlive this call.
    auto matchingCups = std::make_shared<CupList>();
    matchingCups->push_back(&cup);

    if (ConveyorBelt* belt = FindCupBelt(cup)) {
        BeltCurrent = belt;
        const int total = belt->GetTotalCups();
        for (int i = belt->GetCupIndex(cup) + 1; i < total; ++i) {
            Cup* follower = belt->GetCupAt(i);
            if (!follower || follower->cupColor != cup.cupColor) break;
            // Still on its way from an earlier send: not part of this one, but no gap either.
            if (follower->IsAnim || std::find(listCupAnim.begin(), listCupAnim.end(), follower) != listCupAnim.end())
                continue;
            matchingCups->push_back(follower);
            listCupAnim.push_back(follower);
        }
    }
    const size_t countAdd = matchingCups->size();

    Engine::Ref<SortwellGameManager> self = this;
    CupListAction onSlotStage = [self, matchingCups, countAdd](CupList*) {
        SortwellGameManager* manager = self.Get();
        if (!manager) return;
        const size_t left = matchingCups->size();
        if (left == 0) return;
        if (left != countAdd) {
            // Part of the send found a place; the rest tries again once the board has moved on.
            manager->CountCheckCombo = 0;
            CallWaitAction(2.0f, [self, matchingCups] {
                SortwellGameManager* retrying = self.Get();
                if (!retrying || matchingCups->empty()) return;
                if (Cup* first = matchingCups->front().Get()) retrying->OnCupClicked(*first);
            });
            return;
        }
        // Nothing of the send could go anywhere.
        Vibration_Manager::Request(Engine::HapticKind::LightImpact);
        for (const auto& sent : *matchingCups) {
            Cup* sentCup = sent.Get();
            if (!sentCup) continue;
            std::erase_if(manager->listCupAnim, [sentCup](const Engine::Ref<Cup>& c) { return c.Get() == sentCup; });
        }
        manager->StartRoutine(manager->WaitCheckAnim(1));
    };
    CupListAction onTrayStage = [self, matchingCups, countAdd, onSlotStage](CupList*) {
        SortwellGameManager* manager = self.Get();
        if (!manager) return;
        const size_t left = matchingCups->size();
        if (left != countAdd) manager->CountCheckCombo = 0;
        if (left > 0) manager->PlaceCupsInWaitingSlots(*matchingCups, onSlotStage);
    };
    PlaceCupsInTrays(*matchingCups, onTrayStage);
}

ConveyorBelt* SortwellGameManager::FindCupBelt(const Cup& cup) {
    for (const auto& beltRef : conveyorBelts)
        if (ConveyorBelt* belt = beltRef.Get(); belt && belt->ContainsCup(cup)) return belt;
    return nullptr;
}

bool SortwellGameManager::PlaceCupsInTrays(CupList& cups, const CupListAction& onComplete) {
    std::vector<RoutingKey> keys;
    keys.reserve(traysCtrs.size());
    for (const auto& lineRef : traysCtrs) keys.push_back({FrontTrayCupCount(lineRef.Get()), WorldX(lineRef.Get())});
    const std::vector<size_t> order = RoutingOrder(keys);
    // Held by value: the order stays the one decided here, whatever a tray does with the cups.
    const std::vector<Engine::Ref<TraysCtr>> lines = traysCtrs;

    const CupListAction nothing = [](CupList*) {};
    for (size_t k = 0; k < order.size(); ++k) {
        TraysCtr* line = lines[order[k]].Get();
        if (!line || line->trays.empty()) continue;
        Tray* front = line->trays.front().Get();
        if (!front || !front->CanAcceptCups(cups)) continue;
        front->AddCups(cups, nothing);
        if (k + 1 == order.size()) {
            if (onComplete) onComplete(&cups);
            return true;
        }
    }
    if (onComplete) onComplete(nullptr);
    return false;
}

bool SortwellGameManager::PlaceCupsInWaitingSlots(CupList& cups, const CupListAction& onComplete) {
    std::vector<RoutingKey> keys;
    keys.reserve(waitingSlotList.size());
    for (const auto& slotRef : waitingSlotList)
        keys.push_back({slotRef ? static_cast<int>(slotRef->cups.size()) : 0, WorldX(slotRef.Get())});
    const std::vector<Engine::Ref<WaitingSlot>> slots = waitingSlotList;

    const CupListAction nothing = [](CupList*) {};
    for (size_t index : RoutingOrder(keys)) {
        WaitingSlot* slot = slots[index].Get();
        if (!slot || !slot->CanAcceptCups(cups)) continue;
        slot->AddCups(cups, nothing);
        if (cups.empty()) return true;
    }
    if (onComplete) onComplete(nullptr);
    return false;
}

void SortwellGameManager::CheckSlotUpdateTray() {
    const std::vector<Engine::Ref<WaitingSlot>> slots = waitingSlotList;
    for (const auto& slotRef : slots) {
        WaitingSlot* slot = slotRef.Get();
        if (!slot || slot->cups.empty()) continue;
        // A cup still on its way into the slot (often still on its belt) is driven by the
        // slot's own flight; handing it to a tray now would set two flights on one cup, and the
        // tray's could wait for good. The slot's cups move on at the next check once all rest.
        if (std::any_of(slot->cups.begin(), slot->cups.end(), [](const Engine::Ref<Cup>& c) {
                const Cup* cup = c.Get();
                return cup && cup->IsAnim;
            }))
            continue;
        const size_t count = slot->cups.size();
        // The trays take the cups straight out of the slot's own list, front first.
        PlaceCupsInTrays(slot->cups, [slotRef, count](CupList* list) {
            WaitingSlot* emptied = slotRef.Get();
            if (list && emptied && emptied->cups.size() < count) emptied->CheckReset();
        });
    }
}

void SortwellGameManager::CallEffectCombo() {
    const int previous = CountCheckCombo;
    if (CountCheckCombo < std::numeric_limits<int>::max()) ++CountCheckCombo;
    Engine::ParticleEffect* effect = nullptr;
    const char* sound = nullptr;
    if (previous == 1) {
        effect = effectCombo1.Get();
        sound = "Combo1";
    } else if (previous == 2) {
        effect = effectCombo2.Get();
        sound = "Combo2";
    }
    if (!effect) return;
    Audio_Manager::Play(sound);
    effect->Play();
    Vibration_Manager::Request(Engine::HapticKind::Success);
}

// --- end of level ---

namespace {

bool AnyLineAccepts(const std::vector<Engine::Ref<TraysCtr>>& lines, const CupList& group) {
    for (const auto& lineRef : lines) {
        const TraysCtr* line = lineRef.Get();
        if (!line || line->trays.empty()) continue;
        const Tray* front = line->trays.front().Get();
        if (front && front->CanAcceptCups(group)) return true;
    }
    return false;
}

bool AnyCupFlagged(const CupList& cups, bool Cup::*flag) {
    return std::any_of(cups.begin(), cups.end(), [flag](const Engine::Ref<Cup>& c) {
        const Cup* cup = c.Get();
        return cup && cup->*flag;
    });
}

} // namespace

void SortwellGameManager::CheckGameOver() { StartRoutine(WaitCheckGameOver()); }

Engine::Routine SortwellGameManager::WaitCheckGameOver() {
    auto isSettling = [this] {
        for (const auto& lineRef : traysCtrs)
            if (const TraysCtr* line = lineRef.Get(); line && line->IsMove) return true;
        for (const auto& beltRef : conveyorBelts)
            if (const ConveyorBelt* belt = beltRef.Get(); belt && AnyCupFlagged(belt->cupsOnBelt, &Cup::IsMove))
                return true;
        return false;
    };
    while (isSettling()) co_await Engine::NextFrame{};
    co_await Engine::WaitSeconds{1.0f};

    for (const auto& slotRef : waitingSlotList)
        if (const WaitingSlot* slot = slotRef.Get(); slot && !slot->IsFull()) co_return;
    for (const auto& slotRef : waitingSlotList) {
        const WaitingSlot* slot = slotRef.Get();
        if (!slot) continue;
        if (slot->cups.empty()) co_return;
        if (AnyLineAccepts(traysCtrs, slot->cups)) co_return;
    }
    GameOver();
}

void SortwellGameManager::WaitCheckCallGameOver() {
    for (const auto& slotRef : waitingSlotList) {
        const WaitingSlot* slot = slotRef.Get();
        if (slot && !slot->IsFull()) {
            Engine::Ref<SortwellGameManager> self = this;
            CallWaitAction(1.0f, [self] {
                if (SortwellGameManager* manager = self.Get()) manager->WaitCheckCallGameOver();
            });
            return;
        }
    }
}

Engine::Routine SortwellGameManager::CheckCallGameOver() {
    std::int32_t indexCheck = 0;
    for (;;) {
        co_await Engine::WaitSeconds{0.5f};
        CheckSlotUpdateTray();

        bool isBusy = AnyCupFlagged(listCupAnim, &Cup::IsAnim) || AnyCupFlagged(listCupAnim, &Cup::IsMove);
        for (size_t i = 0; !isBusy && i < traysCtrs.size(); ++i)
            if (const TraysCtr* line = traysCtrs[i].Get(); line && line->IsMove) isBusy = true;
        for (size_t i = 0; !isBusy && i < traysCtrs.size(); ++i) {
            const TraysCtr* line = traysCtrs[i].Get();
            if (!line) continue;
            for (const auto& tray : line->trays)
                if (tray && tray->IsMove) isBusy = true;
        }
        for (size_t i = 0; !isBusy && i < conveyorBelts.size(); ++i)
            if (const ConveyorBelt* belt = conveyorBelts[i].Get(); belt && AnyCupFlagged(belt->cupsOnBelt, &Cup::IsAnim))
                isBusy = true;
        for (size_t i = 0; !isBusy && i < waitingSlotList.size(); ++i)
            if (const WaitingSlot* slot = waitingSlotList[i].Get(); slot && AnyCupFlagged(slot->cups, &Cup::IsAnim))
                isBusy = true;

        bool hasMove = false;
        bool anyBeltCups = false;
        for (const auto& beltRef : conveyorBelts) {
            const ConveyorBelt* belt = beltRef.Get();
            if (!belt || belt->cupsOnBelt.empty()) continue;
            anyBeltCups = true;
            if (!belt->IsActiveStart) continue;
            Cup* front = belt->cupsOnBelt.front().Get();
            if (!front) continue;
            const CupList group{front};
            if (AnyLineAccepts(traysCtrs, group)) hasMove = true;
            for (const auto& slotRef : waitingSlotList)
                if (const WaitingSlot* slot = slotRef.Get(); slot && slot->CanAcceptCups(group)) hasMove = true;
        }
        for (const auto& slotRef : waitingSlotList) {
            const WaitingSlot* slot = slotRef.Get();
            if (!slot || slot->IsFull() || slot->cups.empty()) continue;
            if (AnyLineAccepts(traysCtrs, slot->cups)) hasMove = true;
        }

        // With every belt empty only the trays can still end the level, so the watcher waits.
        if (!anyBeltCups) continue;
        if (!isBusy && !hasMove) {
            if (indexCheck < std::numeric_limits<std::int32_t>::max()) ++indexCheck;
            if (indexCheck == 3) {
                GameOver();
                co_await Engine::NextFrame{};
            }
        } else {
            indexCheck = 0;
        }
    }
}

Engine::Routine SortwellGameManager::WaitCheckAnim(int retryCount) {
    if (AnyCupFlagged(listCupAnim, &Cup::IsAnim) || AnyCupFlagged(listCupAnim, &Cup::IsMove)) co_return;
    if (retryCount <= 0) {
        GameOver();
        co_return;
    }
    co_await Engine::WaitSeconds{0.6f};
    StartRoutine(WaitCheckAnim(retryCount - 1));
}

void SortwellGameManager::WaitCallGameOver() { StartRoutine(WaitCheckAnim(1)); }

bool SortwellGameManager::IsAnyCupOnItsWayToATray() const {
    for (const auto& lineRef : traysCtrs) {
        const TraysCtr* line = lineRef.Get();
        if (!line) continue;
        // Trays that closed have left the line's list but still carry cups in the air.
        for (const Tray* tray : line->GetGameObject().GetComponentsInChildren<Tray>(true))
            for (const auto& entry : tray->cups)
                if (const Cup* cup = entry.Get(); cup && (cup->IsMove || cup->CurrentState != CupState::Tray)) return true;
    }
    return false;
}

Engine::Routine SortwellGameManager::ClearWhenLanded(float delay) {
    co_await Engine::WaitSeconds{delay};
    // A tray closes at the first landing once all its places are assigned, so the win can come
    // while the last cups of a long group are still leaving their belt. They land before the
    // board goes; the wait is bounded so that the board is cleared whatever happens.
    const double giveUpAt = GetWorld().GetTime().GameTime() + MaxLandingWait;
    while (IsAnyCupOnItsWayToATray() && GetWorld().GetTime().GameTime() < giveUpAt) co_await Engine::NextFrame{};
    DeleteAll();
}

void SortwellGameManager::GameOver() {
    if (IsLevelOver()) return;
    Vibration_Manager::Request(Engine::HapticKind::Failure);
    UIManager::SetGameState(GameState::GAMEOVER);
    if (UIManager::setGameoverDelegate.HasListeners()) UIManager::setGameoverDelegate.Raise();
}

void SortwellGameManager::CheckWin() {
    if (IsLevelOver()) return;
    for (const auto& lineRef : traysCtrs)
        if (const TraysCtr* line = lineRef.Get(); line && !line->trays.empty()) return;

    UIManager::SetGameState(GameState::LEVELCOMPLETE);
    StartRoutine(ClearWhenLanded(0.7f));
    CallWaitAction(0.1f, [] {
        Vibration_Manager::Request(Engine::HapticKind::Success);
        if (UIManager::setLevelCompleteDelegate.HasListeners()) UIManager::setLevelCompleteDelegate.Raise(3);
    });
}

} // namespace Sortwell

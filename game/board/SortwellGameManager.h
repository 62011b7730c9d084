#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/time/Routine.h"
#include "game/board/BoardTypes.h"
#include "game/level/LevelData.h"

namespace Sortwell {

class ConveyorBelt;
class TraysCtr;
class WaitingSlot;

// The one object of the game scene that owns the puzzle board: it picks the level from the
// saved counter, builds and tears down the board, reads the pointer, routes sent cups to trays
// and waiting slots, watches for the end of the level and hosts the board's deferred actions.
class SortwellGameManager : public Engine::Component {
public:
    // --- editor values ---
    bool IsTools = false;
    bool IsVideo = false;
    std::shared_ptr<const LevelsDatabase> levelsDatabase;
    int currentLevelIndex = 0;
    Engine::Ref<Engine::GameObject> trayLineParent;
    Engine::Ref<Engine::GameObject> conveyorBeltParent;
    Engine::Template trayLineTemplate;
    std::vector<Engine::Template> trayTemplates;         // by TypeTray
    std::vector<Engine::Template> conveyorBeltTemplates; // by TypeConveyorBelt
    std::vector<Engine::Template> cupTemplates;          // by TypeColor
    Engine::Template cupTemplate;                        // neutral, authoring mode
    std::vector<std::shared_ptr<const Engine::Material>> cupMaterials; // by TypeColor
    Engine::Ref<Engine::ParticleEffect> effectCombo1;
    Engine::Ref<Engine::ParticleEffect> effectCombo2;

    // --- the board of the current level ---
    std::vector<Engine::Ref<TraysCtr>> traysCtrs;
    std::vector<Engine::Ref<ConveyorBelt>> conveyorBelts;
    CupList listCupAnim;
    Engine::Ref<Engine::Camera> _camera;
    std::vector<Engine::Ref<WaitingSlot>> waitingSlots;
    bool Isplayinganimation = false;
    int CountCheckCombo = 0;
    Engine::Ref<ConveyorBelt> BeltCurrent;
    std::vector<Engine::Ref<WaitingSlot>> waitingSlotList;

    static inline Engine::Ref<SortwellGameManager> instance;

    // --- level flow ---
    void StartGame();
    void InitializeGame();
    void SpawnLevel();
    void LoadLevel(int levelIndex);
    void IncreaseLevelIndex(int starsCount);
    void AdvanceToNextLevel();
    void NextLevel();
    void RetryLevel();
    void ReloadLevel();
    void NextTray();
    // Runs action once after `timer` seconds of game time, on the single manager's routine
    // (dropped, unrun, if that manager goes first). Without a manager the action is dropped.
    static void CallWaitAction(float timer, std::function<void()> action);
    Engine::Routine WaitAction(float timer, std::function<void()> action);

    // --- board construction ---
    const Engine::Template& GetTrayTemplate(TypeTray trayType) const;
    const Engine::Template& GetConveyorBeltTemplate(TypeConveyorBelt type) const;
    const Engine::Template& GetCupTemplate(TypeColor color) const;
    std::shared_ptr<const Engine::Material> GetMaterial(TypeColor color) const;
    void LoadTrayLines(const std::vector<TrayLineData>& trayLines);
    void LoadConveyorBelts(const std::vector<ConveyorBeltData>& conveyorBeltDataList);
    void DeleteAll();
    void UpdateCamera();
    // The field of view UpdateCamera tweens to on a screen of this size.
    static float FittedFieldOfView(int screenWidth, int screenHeight);

    // --- taps and routing ---
    void CheckForCupClick();
    bool IsPointerOverUIObject();
    void OnCupClicked(Cup& cup);
    ConveyorBelt* FindCupBelt(const Cup& cup);
    bool PlaceCupsInTrays(CupList& cups, const CupListAction& onComplete);
    bool PlaceCupsInWaitingSlots(CupList& cups, const CupListAction& onComplete);
    void CheckSlotUpdateTray();
    void CallEffectCombo();

    // --- end of level ---
    void CheckGameOver();
    Engine::Routine WaitCheckGameOver();
    void WaitCheckCallGameOver();
    Engine::Routine CheckCallGameOver();
    Engine::Routine WaitCheckAnim(int retryCount);
    void WaitCallGameOver();
    void GameOver();
    void CheckWin();
    // Whether a cup assigned to a tray is still on its belt, in a waiting slot or in the air.
    bool IsAnyCupOnItsWayToATray() const;
    Engine::Routine ClearWhenLanded(float delay);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

} // namespace Sortwell

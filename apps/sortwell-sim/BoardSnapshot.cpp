#include "BoardSnapshot.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/demo/CursorController.h"
#include "game/level/LevelTypes.h"

namespace Sortwell::Sim {

namespace {

using Json = nlohmann::ordered_json;

Json Colours(const CupList& cups) {
    Json out = Json::array();
    for (const Engine::Ref<Cup>& cup : cups)
        if (const Cup* live = cup.Get()) out.push_back(std::string(ToString(live->cupColor)));
    return out;
}

struct Label {
    std::string name;
    std::string parentName;
    std::string text;
};

void CollectLabels(const Engine::GameObject& object, std::vector<Label>& labels) {
    if (!object.IsActiveInHierarchy()) return;
    for (const Engine::Text* text : object.GetComponents<Engine::Text>())
        if (text->IsEnabled())
            labels.push_back({object.name, object.Parent() ? object.Parent()->name : "", text->PlainText()});
    for (const Engine::GameObject* child : object.Children()) CollectLabels(*child, labels);
}

// Labels by object name, in hierarchy order. A name that several labels share (the caption of
// every button, say) would hide all but one, so those are keyed "Parent/Name" instead.
Json LabelTexts(const Engine::World& world) {
    std::vector<Label> labels;
    for (const Engine::GameObject* root : world.Roots()) CollectLabels(*root, labels);
    std::map<std::string, int> uses;
    for (const Label& label : labels) ++uses[label.name];
    Json ui = Json::object();
    for (const Label& label : labels) {
        std::string key = uses[label.name] > 1 ? label.parentName + "/" + label.name : label.name;
        if (!ui.contains(key)) ui[key] = label.text;
    }
    return ui;
}

const CursorController* FindCursor(const Engine::GameObject& object) {
    if (const auto* controller = object.GetComponent<CursorController>()) return controller;
    for (const Engine::GameObject* child : object.Children())
        if (const CursorController* found = FindCursor(*child)) return found;
    return nullptr;
}

// The capture pointer, when the scene has one: whether it shows.
Json Cursor(const Engine::World& world) {
    for (const Engine::GameObject* root : world.Roots())
        if (const CursorController* controller = FindCursor(*root)) {
            const Engine::CanvasGroup* group = controller->_canvasGroup.Get();
            return Json{{"shown", group && group->alpha > 0.0f}};
        }
    return nullptr;
}

} // namespace

Json BoardSnapshot::Capture(const Engine::World& world) {
    Json board;
    board["level"] = nullptr;
    board["belts"] = Json::array();
    board["slots"] = Json::array();
    board["lines"] = Json::array();
    if (const SortwellGameManager* manager = SortwellGameManager::instance.Get()) {
        board["level"] = manager->currentLevelIndex;
        for (const Engine::Ref<ConveyorBelt>& belt : manager->conveyorBelts)
            board["belts"].push_back(belt ? Colours(belt->cupsOnBelt) : Json::array());
        for (const Engine::Ref<WaitingSlot>& slot : manager->waitingSlots)
            board["slots"].push_back(slot ? Colours(slot->cups) : Json::array());
        for (const Engine::Ref<TraysCtr>& line : manager->traysCtrs) {
            Json trays = Json::array();
            if (line) {
                for (const Engine::Ref<Tray>& tray : line->trays) {
                    if (!tray) continue;
                    Json entry;
                    entry["color"] = std::string(ToString(tray->trayColor));
                    entry["type"] = std::string(ToString(tray->trayType));
                    entry["cups"] = static_cast<int>(tray->cups.size());
                    trays.push_back(std::move(entry));
                }
            }
            board["lines"].push_back(std::move(trays));
        }
    }
    board["ui"] = LabelTexts(world);
    board["cursor"] = Cursor(world);
    return board;
}

} // namespace Sortwell::Sim

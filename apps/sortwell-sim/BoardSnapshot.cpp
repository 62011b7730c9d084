#include "BoardSnapshot.h"

#include <algorithm>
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
#include "content/BoardLayoutReport.h"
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
    std::vector<std::string> path; // object names from the root down to the label's own
    std::string text;
};

void CollectLabels(const Engine::GameObject& object, std::vector<std::string>& path, std::vector<Label>& labels) {
    if (!object.IsActiveInHierarchy()) return;
    path.push_back(object.name);
    for (const Engine::Text* text : object.GetComponents<Engine::Text>())
        if (text->IsEnabled()) labels.push_back({path, text->PlainText()});
    for (const Engine::GameObject* child : object.Children()) CollectLabels(*child, path, labels);
    path.pop_back();
}

// The last `count` names of a path, joined by slashes.
std::string Suffix(const std::vector<std::string>& path, size_t count) {
    std::string out;
    for (size_t i = path.size() - std::min(count, path.size()); i < path.size(); ++i)
        out += (out.empty() ? "" : "/") + path[i];
    return out;
}

// Labels by object name, in hierarchy order. Names that several labels share (the caption of
// every button, the price of every upgrade) are keyed with as many of their ancestors as it takes
// to tell them apart ("Parent/Name", "Button/Face/Parent/Name"), and labels whose whole paths are
// alike by their place among them ("Path[2]"), so that no label is left out. The keys are the
// names --click takes.
Json LabelTexts(const Engine::World& world) {
    std::vector<Label> labels;
    std::vector<std::string> path;
    for (const Engine::GameObject* root : world.Roots()) CollectLabels(*root, path, labels);
    std::map<std::string, std::vector<size_t>> byName;
    for (size_t i = 0; i < labels.size(); ++i) byName[labels[i].path.back()].push_back(i);
    std::vector<std::string> keys(labels.size());
    for (const auto& named : byName) {
        const std::vector<size_t>& group = named.second;
        for (size_t i : group) {
            const std::vector<std::string>& own = labels[i].path;
            auto sharing = [&](size_t n) {
                return std::count_if(group.begin(), group.end(),
                                     [&](size_t j) { return Suffix(labels[j].path, n) == Suffix(own, n); });
            };
            // Ancestors are added only while they tell more labels apart; those alike to the root
            // are told apart by their place instead.
            const auto alike = sharing(own.size());
            size_t count = group.size() > 1 ? 2 : 1;
            while (count < own.size() && sharing(count) > alike) ++count;
            keys[i] = Suffix(own, count);
        }
    }
    std::map<std::string, int> seen;
    std::map<std::string, int> uses;
    for (const std::string& key : keys) ++uses[key];
    Json ui = Json::object();
    for (size_t i = 0; i < labels.size(); ++i) {
        const int place = ++seen[keys[i]];
        ui[uses[keys[i]] > 1 ? keys[i] + "[" + std::to_string(place) + "]" : keys[i]] = labels[i].text;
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

Json BoardSnapshot::Capture(Engine::World& world) {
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
    board["layout"] = BoardLayoutReport::Measure(world).ToJson();
    board["ui"] = LabelTexts(world);
    board["cursor"] = Cursor(world);
    return board;
}

} // namespace Sortwell::Sim

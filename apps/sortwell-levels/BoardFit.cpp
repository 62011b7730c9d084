/*
 * Runs a level for a short while at several screen shapes and lists where its board does not fit.
 * For each shape Check starts a new game, steps it until the camera has settled, closes the
 * tutorial if it is showing, and only then measures. CheckScreen looks at the drawn pieces, the
 * press areas and what a press on an arrow reaches; CheckCoversShow compares the covers found in
 * the world with what is drawn. Both find the running board through SortwellGameManager::instance
 * and add to one list, in which each message names its screen.
 */
#include "BoardFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BeltCovers.h"
#include "HeadlessGame.h"
#include "content/BoardLayoutReport.h"
#include "content/UiStyle.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell::Levels {

namespace {

using Rect = BoardLayoutReport::Rect;

// Long enough for the camera's fit to the level.
constexpr double SettleSeconds = 1.5;

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Rounds down so that a size just short of a limit never reads as the limit itself: 43.8 prints as
// 43, where the format alone would print 44.
std::string Units(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", std::floor(value));
    return text;
}

// The screen boxes of a belt's body strips, as drawn.
std::vector<Rect> StripRects(const ConveyorBelt& belt, const Engine::Camera& camera) {
    // A belt without a "Body" child gives an empty list, which DrawnReach turns into a reach of 0.
    std::vector<Rect> rects;
    if (const Engine::GameObject* body = belt.GetGameObject().FindChild("Body"))
        for (const Engine::GameObject* strip : body->Children())
            if (auto rect = BoardLayoutReport::DrawnBounds(*strip, camera)) rects.push_back(*rect);
    return rects;
}

// How far one belt's drawn body reaches over another's on screen: the narrower side of the
// largest overlap of two of their strips, in pixels; 0 when they are drawn apart.
float DrawnReach(const std::vector<Rect>& over, const std::vector<Rect>& under) {
    float reach = 0.0f;
    for (const Rect& a : over)
        for (const Rect& b : under) {
            // An overlap 30 wide and 12 high counts as 12. Strips that are apart give a negative
            // side, which the max with the running reach discards.
            const glm::vec2 size = glm::min(a.max, b.max) - glm::max(a.min, b.min);
            reach = std::max(reach, std::min(size.x, size.y));
        }
    return reach;
}

// A belt lying over another must be seen to: the camera looks down at an angle, so a belt one
// or two layers up is drawn further up the screen than where it stands, and a cover that
// barely overlaps in the world can be drawn clear of the belt it shuts.
void CheckCoversShow(const LevelData& level, const std::string& at, float unit, HeadlessGame& game,
                     std::vector<std::string>& problems) {
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    const Engine::Camera* camera = Engine::Camera::Main(game.World());
    if (!manager || !camera) return;
    const BeltCovers covers = BeltCovers::Of(level);
    // The level's belt numbers also index the manager's belts, so both lists must keep the same
    // order. The bounds and null tests pass over belts the running game does not have.
    for (std::size_t under = 0; under < covers.coveredBy.size() && under < manager->conveyorBelts.size(); ++under) {
        const ConveyorBelt* lower = manager->conveyorBelts[under].Get();
        if (!lower) continue;
        for (const int over : covers.coveredBy[under]) {
            const auto o = static_cast<std::size_t>(over);
            const ConveyorBelt* upper = o < manager->conveyorBelts.size() ? manager->conveyorBelts[o].Get() : nullptr;
            if (!upper) continue;
            // Dividing by unit turns pixels into reference units, so one MinDrawnCover serves
            // every screen.
            const float reach = DrawnReach(StripRects(*upper, *camera), StripRects(*lower, *camera)) / unit;
            if (reach < BoardFit::MinDrawnCover)
                problems.push_back("belt " + std::to_string(over) + " lies over belt " + std::to_string(under) +
                                   " but is drawn " + (reach > 0.0f ? "only " + Units(reach) + " units over it" : "clear of it") +
                                   at + " (the camera shows a higher belt further up the screen: move it down the screen)");
        }
    }
}

void CheckScreen(const BoardFit::Screen& screen, HeadlessGame& game, std::vector<std::string>& problems) {
    const std::string at = std::string(" at ") + screen.name;
    const BoardLayoutReport report = BoardLayoutReport::Measure(game.World());
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    const auto isOnScreen = [&](const Rect& r) { return r.min.x >= 0.0f && r.max.x <= width && r.min.y >= 0.0f && r.max.y <= height; };

    std::vector<std::pair<std::string, Rect>> pieces;
    for (std::size_t l = 0; l < report.trays.size(); ++l)
        for (const Rect& tray : report.trays[l]) pieces.push_back({"tray line " + std::to_string(l), tray});
    // The cups are looked up by the same belt index, so report.cups needs an entry for every belt,
    // even one without drawn bounds.
    for (std::size_t b = 0; b < report.belts.size(); ++b) {
        if (report.belts[b]) pieces.push_back({"belt " + std::to_string(b), *report.belts[b]});
        for (const Rect& cup : report.cups[b]) pieces.push_back({"a cup of belt " + std::to_string(b), cup});
    }
    std::vector<std::string> named;
    // The cups of a belt share one name, as do the trays of a line, so five cups off the screen
    // would otherwise give the same message five times. The list starts empty on each call, and
    // the screen's name in the text keeps messages for different screens apart.
    const auto once = [&](const std::string& message) {
        if (std::find(named.begin(), named.end(), message) != named.end()) return;
        named.push_back(message);
        problems.push_back(message);
    };
    for (const auto& [name, rect] : pieces) {
        if (!isOnScreen(rect)) once(name + " reaches off the screen" + at);
        for (const auto& [element, box] : report.display)
            if (Overlaps(rect, box)) once(name + " lies under the display's " + element + at);
    }

    // Pixels per reference unit, taken from the tighter direction. If the reference were 1000 x
    // 2000, a 768 x 1024 screen would give min(0.768, 0.512) = 0.512, and a press area 51.2 pixels
    // wide would count as 100 units.
    const float unit = std::min(width / UiStyle::ReferenceResolution.x, height / UiStyle::ReferenceResolution.y);
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    for (std::size_t b = 0; b < report.pressAreas.size(); ++b) {
        const std::string belt = "belt " + std::to_string(b);
        if (!report.pressAreas[b]) {
            problems.push_back(belt + " has no press area" + at);
            continue;
        }
        const glm::vec2 size = report.pressAreas[b]->Size() / unit;
        // Also where the area was drawn back off a lower belt's arrow: a press area a fingertip
        // cannot hit is the level's fault, and the mend is to move the belts apart.
        if (size.x < BoardFit::MinPressArea || size.y < BoardFit::MinPressArea)
            problems.push_back(belt + "'s press area is " + Units(size.x) + " x " + Units(size.y) + " units, under " +
                               Units(BoardFit::MinPressArea) + at);
        const ConveyorBelt* live = manager && b < manager->conveyorBelts.size() ? manager->conveyorBelts[b].Get() : nullptr;
        // Belts without IsActiveStart have had their press area measured but are not put through
        // the press tests below.
        if (!live || !live->IsActiveStart) continue;
        std::string why;
        const std::optional<glm::vec2> arrow = game.BeltArrow(static_cast<int>(b), why);
        if (!arrow) {
            problems.push_back("a finger cannot press " + belt + "'s arrow (" + why + ")" + at);
            continue;
        }
        // Finding a pixel for the arrow is not enough: the ray through it must also land on a
        // collider within this belt's own hierarchy, or the press goes elsewhere.
        const auto hit = game.World().Service<Engine::PhysicsWorld>().RaycastFromPixel(*arrow);
        const Engine::GameObject* reached = hit && hit->collider ? &hit->collider->GetGameObject() : nullptr;
        if (!reached || !reached->IsDescendantOf(live->GetGameObject())) {
            // Looks for the belt that took the press, to name it in the message. An object that
            // belongs to no belt in the manager's list is still reported as "nothing". The manager
            // needs no null test here, because live came from it.
            const ConveyorBelt* other = reached ? reached->GetComponentInParent<ConveyorBelt>() : nullptr;
            std::string what = "nothing";
            if (other)
                for (std::size_t k = 0; k < manager->conveyorBelts.size(); ++k)
                    if (manager->conveyorBelts[k].Get() == other) what = "belt " + std::to_string(k);
            problems.push_back("a press on " + belt + "'s arrow reaches " + what + at);
        }
    }
}

} // namespace

const std::vector<BoardFit::Screen>& BoardFit::Screens() {
    static const std::vector<Screen> screens{{"3:4", 768, 1024}, {"9:16", 1080, 1920}, {"9:21", 1080, 2520}, {"1:1", 1000, 1000}};
    return screens;
}

std::vector<std::string> BoardFit::Check(std::shared_ptr<const LevelsDatabase> levels, int levelIndex) {
    std::vector<std::string> problems;
    for (const Screen& screen : Screens()) {
        // A new game for each screen, so the steps and the tutorial press of one shape do not
        // carry over into the next; the level data itself is shared.
        HeadlessGame game(levels, levelIndex, screen.width, screen.height);
        for (double t = 0.0; t < SettleSeconds; t += HeadlessGame::FrameSeconds) game.Step();
        if (UISystems::UIManager::gameState == UISystems::GameState::TUTORIAL) {
            std::string why;
            // If no close button is found, nothing is pressed and why is dropped; the extra second
            // still runs and the board is measured as it then stands.
            if (const std::optional<glm::vec2> close = game.TutorialCloseButton(why)) game.Press(*close);
            for (double t = 0.0; t < 1.0; t += HeadlessGame::FrameSeconds) game.Step();
        }
        CheckScreen(screen, game, problems);
        // The cover check reads the level record directly, so it needs an index inside the
        // database; with any other index only CheckScreen runs.
        if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < levels->levels.size()) {
            const float unit = std::min(float(screen.width) / UiStyle::ReferenceResolution.x,
                                        float(screen.height) / UiStyle::ReferenceResolution.y);
            CheckCoversShow(levels->levels[static_cast<std::size_t>(levelIndex)], std::string(" at ") + screen.name, unit,
                            game, problems);
        }
    }
    return problems;
}

} // namespace Sortwell::Levels

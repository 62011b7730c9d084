/*
 * Builds a level's belts from their templates in a world of its own and tests their boxes against
 * each other to learn which belt covers which. Of places every belt first and then compares each
 * ordered pair; coveredBy and overCups grow together there, so their indices match. Depth and
 * CoveringBelts work from coveredBy alone. The collider pointers lead into the local world, so
 * only belt indices and flags leave Of.
 */
#include "BeltCovers.h"

#include <algorithm>
#include <functional>

#include "content/BeltTemplates.h"
#include "content/BoardGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxShape.h"
#include "game/board/CheckTrigger.h"
#include "game/board/ConveyorBelt.h"

namespace Sortwell::Levels {

namespace {

struct PlacedBelt {
    std::vector<const Engine::BoxCollider*> body;
    std::vector<const Engine::BoxCollider*> cover;
    std::vector<Engine::BoxShape> cupPlaces;  // the places that hold a cup at the start
};

PlacedBelt Place(Engine::World& world, const ConveyorBeltData& record) {
    PlacedBelt placed;
    Engine::GameObject* root =
        world.Instantiate(BeltTemplates::For(record.type), record.position, record.rotation, nullptr);
    // The empty entry keeps the list in step with the level's belts; such a belt neither covers
    // nor is covered.
    if (!root) return placed;
    for (const Engine::BoxCollider* collider : root->GetComponentsInChildren<Engine::BoxCollider>(true)) {
        const Engine::GameObject& object = collider->GetGameObject();
        if (collider->IsTrigger && object.GetComponent<CheckTrigger>()) placed.cover.push_back(collider);
        else if (!collider->IsTrigger && object.tag == "ConveyorBelt") placed.body.push_back(collider);
    }
    if (const ConveyorBelt* belt = root->GetComponent<ConveyorBelt>()) {
        // The shorter list decides: ten cups recorded for a belt with eight positions give eight
        // columns.
        const std::size_t cups = std::min(record.cups.size(), belt->positions.size());
        for (std::size_t i = 0; i < cups; ++i) {
            const Engine::GameObject* place = belt->positions[i].Get();
            if (!place) continue;
            // The column above the cup, as high as the cover volume reaches.
            const float height = BeltTemplates::CoverTop - BeltTemplates::CoverBottom;
            // The centre is halfway up the cover volume, in the place's own space: a bottom of 1
            // and a top of 3 would give a height of 2 and a centre at 2.
            placed.cupPlaces.push_back(Engine::BoxShape::Make(
                place->LocalToWorld(), {0.0f, BeltTemplates::CoverBottom + height * 0.5f, 0.0f},
                {BoardGeometry::CupWidth, height, BoardGeometry::CupWidth}));
        }
    }
    return placed;
}

bool AnyOverlap(const std::vector<const Engine::BoxCollider*>& a, const std::vector<const Engine::BoxCollider*>& b) {
    for (const Engine::BoxCollider* first : a)
        for (const Engine::BoxCollider* second : b)
            if (first->Overlaps(*second)) return true;
    return false;
}

} // namespace

BeltCovers BeltCovers::Of(const LevelData& level) {
    BeltCovers covers;
    const std::size_t count = level.conveyorBelts.size();
    covers.coveredBy.resize(count);
    covers.overCups.resize(count);
    Engine::World world;
    std::vector<PlacedBelt> belts;
    for (const ConveyorBeltData& record : level.conveyorBelts) belts.push_back(Place(world, record));
    for (std::size_t under = 0; under < count; ++under) {
        for (std::size_t over = 0; over < count; ++over) {
            // The test has a direction, the body of one against the cover volume of the other, so
            // each pair is tried both ways round.
            if (over == under || !AnyOverlap(belts[over].body, belts[under].cover)) continue;
            covers.coveredBy[under].push_back(static_cast<int>(over));
            bool isOverCup = false;
            for (const Engine::BoxCollider* body : belts[over].body)
                for (const Engine::BoxShape& cup : belts[under].cupPlaces)
                    isOverCup = isOverCup || body->OverlapsBox(cup);
            covers.overCups[under].push_back(isOverCup);
        }
    }
    return covers;
}

int BeltCovers::Depth() const {
    // Covers are found by geometry and so may loop (two belts each reaching into the other's
    // volume); a belt already on the chain ends it.
    std::vector<int> onChain(coveredBy.size(), 0);
    // Follows the covers upwards and returns the longest chain above a belt. With belt 0 under
    // belt 1 and belt 1 under belt 2, belt 2 gives 0, belt 1 gives 1 and belt 0 gives 2.
    std::function<int(std::size_t)> depthUnder = [&](std::size_t belt) {
        int deepest = 0;
        onChain[belt] = 1;
        for (int over : coveredBy[belt]) {
            const auto index = static_cast<std::size_t>(over);
            if (onChain[index]) continue;
            deepest = std::max(deepest, 1 + depthUnder(index));
        }
        // The mark means "on the current chain", not "seen before". Clearing it lets another chain
        // pass through the same belt.
        onChain[belt] = 0;
        return deepest;
    };
    int depth = 0;
    for (std::size_t b = 0; b < coveredBy.size(); ++b) depth = std::max(depth, depthUnder(b));
    return depth;
}

int BeltCovers::CoveringBelts() const {
    // One flag per belt, so a belt lying over three others counts once.
    std::vector<bool> covering(coveredBy.size(), false);
    for (const std::vector<int>& overs : coveredBy)
        for (int over : overs) covering[static_cast<std::size_t>(over)] = true;
    return static_cast<int>(std::count(covering.begin(), covering.end(), true));
}

} // namespace Sortwell::Levels

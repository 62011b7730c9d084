/*
 * Builds cups, trays, a tray line and belts from their templates in a bare world, without a game
 * scene, and checks what the board code needs from them: tags, ray targets, component links,
 * counts and distances. Make turns a template into a live object, and the tests then follow the
 * references held by its board component. Lists returned by the template functions are read by
 * enum value or colour index, so their order is part of what is checked. Some tests also call the
 * component's own methods to see covers, lids and markers switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/BeltTemplates.h"
#include "content/CupTemplates.h"
#include "content/Palette.h"
#include "content/TrayLineTemplate.h"
#include "content/TrayTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/board/CheckTrigger.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/ui/ClickEffect.h"

using namespace Sortwell;

namespace {

// Every collider of the tree carrying this tag.
std::vector<Engine::BoxCollider*> TaggedBoxes(Engine::GameObject& root, const std::string& tag) {
    std::vector<Engine::BoxCollider*> out;
    // Inactive objects are included, since parts such as covers may be switched off at first.
    for (auto* box : root.GetComponentsInChildren<Engine::BoxCollider>(true))
        if (box->GetGameObject().tag == tag) out.push_back(box);
    return out;
}

bool Inside(const BeltTemplates::Strip& s, float x, float z) {
    // The bounds are strict: a point exactly on an edge counts as outside.
    return x > s.minX && x < s.maxX && z > s.minZ && z < s.maxZ;
}

class TemplateTest : public ::testing::Test {
protected:
    // The check is an EXPECT because a fatal ASSERT needs a function returning void. Objects from
    // earlier turns of a loop stay in the world, so tests should search below the returned root
    // and not the whole world.
    Engine::GameObject& Make(const Engine::Template& original) {
        Engine::GameObject* root = world.Instantiate(original);
        EXPECT_NE(root, nullptr) << original.Name();
        return *root;
    }
    Engine::World world;
};

// --- cups ---

TEST_F(TemplateTest, EveryCupTemplateIsATappableCupWithTwoLooksAndItsColourInSlotOne) {
    const auto& materials = Palette::CupMaterials();
    ASSERT_EQ(materials.size(), size_t(ColorCount));
    std::vector<Engine::Template> templates = CupTemplates::All(materials);
    ASSERT_EQ(templates.size(), size_t(ColorCount));
    // Neutral goes last, at index materials.size(); the choice of the expected material below
    // depends on that position.
    templates.push_back(CupTemplates::Neutral());

    for (size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(templates[i].Name());
        Engine::GameObject& root = Make(templates[i]);
        EXPECT_EQ(root.tag, "Cup");
        Cup* cup = root.GetComponent<Cup>();
        // Stops here on a missing component, since the checks below read through the pointer.
        ASSERT_NE(cup, nullptr);
        // The tap handler finds the cup on the very object its ray hit.
        auto* collider = root.GetComponent<Engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->IsRaycastTarget);
        EXPECT_FALSE(collider->IsTrigger);

        ASSERT_TRUE(cup->objectHide && cup->objectShow);
        // One look is switched off as the other goes on, so a single object serving as both could
        // not work.
        EXPECT_NE(cup->objectHide.Get(), cup->objectShow.Get());
        EXPECT_TRUE(cup->objectHide->IsDescendantOf(root) && cup->objectShow->IsDescendantOf(root));
        ASSERT_TRUE(cup->cupRenderer);
        // The colour sits in slot 1, the second one, so at least two materials are needed before
        // it can be read.
        ASSERT_GE(cup->cupRenderer->MaterialCount(), 2);
        // Indexes inside the list expect their own colour's material; the one past its end is the
        // neutral cup.
        const Engine::MaterialPtr expected = i < materials.size() ? materials[i] : Palette::CupNeutral();
        EXPECT_EQ(cup->cupRenderer->GetMaterial(1), expected);
    }
}

TEST_F(TemplateTest, ACoveredCupShowsItsCoverUntilItReachesTheFront) {
    Engine::GameObject& root = Make(CupTemplates::Neutral());
    Cup& cup = *root.GetComponent<Cup>();
    cup.SetHide(true);
    EXPECT_TRUE(cup.objectHide->IsActiveSelf());
    EXPECT_FALSE(cup.objectShow->IsActiveSelf());
    // This call alone must lift the cover, with no SetHide(false) before it.
    cup.UpdateState(true);
    EXPECT_FALSE(cup.objectHide->IsActiveSelf());
    EXPECT_TRUE(cup.objectShow->IsActiveSelf());
}

TEST(PaletteTest, TheSevenColoursStandApartAndCupsAndTraysShareThem) {
    const auto& materials = Palette::CupMaterials();
    // Starting b at a + 1 compares a pair just once and never a colour with itself: 21 pairs for
    // seven colours.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b) {
            // The conversion to three components drops alpha. A difference of 0.2 in each channel
            // has length 0.346 and would just fail the limit of 0.35.
            const glm::vec3 d = glm::vec3(materials[size_t(a)]->color) - glm::vec3(materials[size_t(b)]->color);
            // Far enough apart in plain RGB to tell at a glance (pink and red are the nearest pair).
            EXPECT_GT(glm::length(d), 0.35f) << ToString(TypeColor(a)) << " vs " << ToString(TypeColor(b));
        }
    // These are pointer comparisons: both functions must give the very same material, not two that
    // look alike.
    for (int c = 0; c < ColorCount; ++c) EXPECT_EQ(Palette::ColorMaterial(TypeColor(c)), materials[size_t(c)]);
}

// --- trays ---

TEST_F(TemplateTest, EachTrayKindHasItsPlacesLooksLidsAndEffect) {
    // Read by the value of TypeTray, so a new kind needs its count added here at the same
    // position.
    const int expectedPlaces[] = {3, 4, 6, 8};
    std::vector<Engine::Template> templates = TrayTemplates::All();
    ASSERT_EQ(templates.size(), size_t(TrayKindCount));
    for (int kind = 0; kind < TrayKindCount; ++kind) {
        SCOPED_TRACE(templates[size_t(kind)].Name());
        Engine::GameObject& root = Make(templates[size_t(kind)]);
        Tray* tray = root.GetComponent<Tray>();
        ASSERT_NE(tray, nullptr);
        ASSERT_EQ(int(tray->slotPositions.size()), expectedPlaces[kind]);
        EXPECT_EQ(TrayPlaces(TypeTray(kind)), expectedPlaces[kind]);

        // Places lie on the tray, far enough apart for two cups side by side.
        const glm::vec3 base = TrayTemplates::BaseSize(TypeTray(kind));
        for (size_t a = 0; a < tray->slotPositions.size(); ++a) {
            ASSERT_TRUE(tray->slotPositions[a]);
            // A place hangs under a holder, so its position on the tray is its own local position
            // plus the holder's. The sum is right only while the holder is neither turned nor
            // scaled.
            const glm::vec3 p = tray->slotPositions[a]->LocalPosition() + tray->slotPositions[a]->Parent()->LocalPosition();
            // Half the base on either side of the centre: on a base 2 wide, x must stay between -1
            // and 1.
            EXPECT_LT(std::abs(p.x), base.x * 0.5f);
            EXPECT_LT(std::abs(p.z), base.z * 0.5f);
            // Distances are taken between world positions, once per pair, which for eight places
            // makes 28 checks.
            for (size_t b = a + 1; b < tray->slotPositions.size(); ++b)
                EXPECT_GE(glm::distance(tray->slotPositions[a]->Position(), tray->slotPositions[b]->Position()), 0.5f);
        }

        ASSERT_FALSE(tray->trayRenderers.empty());
        for (auto& renderer : tray->trayRenderers) ASSERT_TRUE(renderer);
        ASSERT_TRUE(tray->objectHide && tray->objectShow);
        // A renderer under the cover object would come and go with the cover.
        EXPECT_FALSE(tray->trayRenderers[0]->GetGameObject().IsDescendantOf(*tray->objectHide));

        ASSERT_TRUE(tray->lidLeft && tray->lidRight);
        // Both lids hang under one parent, and that parent is what is switched off, so a single
        // switch shows the pair.
        Engine::GameObject* lids = tray->lidLeft->GetGameObject().Parent();
        EXPECT_EQ(tray->lidRight->GetGameObject().Parent(), lids);
        EXPECT_FALSE(lids->IsActiveSelf()) << "lids show only once the tray closes";
        ASSERT_TRUE(tray->effectClose);
        EXPECT_FALSE(tray->effectClose->IsActiveSelf());
        EXPECT_EQ(tray->width, 0.0f) << "a line's places stay put";
    }
}

TEST_F(TemplateTest, ClosingATrayShutsBothLidsOverIt) {
    Engine::GameObject& root = Make(TrayTemplates::For(TypeTray::Slot6));
    Tray& tray = *root.GetComponent<Tray>();
    // The open positions have to be read before CloseTray, which moves the lids away from them.
    const float leftOpen = tray.lidLeft->GetGameObject().LocalPosition().x;
    const float rightOpen = tray.lidRight->GetGameObject().LocalPosition().x;
    world.Step(1.0f / 60.0f);
    tray.CloseTray();
    // The lids travel over time; half a second has to be enough for them to come to rest within a
    // thousandth of their end.
    world.RunFor(0.5);
    // Checked through the hierarchy because it is the lids' parent that starts switched off.
    EXPECT_TRUE(tray.lidLeft->GetGameObject().IsActiveInHierarchy());
    const float leftShut = tray.lidLeft->GetGameObject().LocalPosition().x;
    const float rightShut = tray.lidRight->GetGameObject().LocalPosition().x;
    // With a base 2 wide this is 1: the lids start beyond -1 and 1 and end at -0.5 and 0.5, the
    // middle of each half.
    const float halfWidth = TrayTemplates::BaseSize(TypeTray::Slot6).x * 0.5f;
    // Each lid has slid from beyond its edge to cover its own half.
    EXPECT_LT(leftOpen, -halfWidth);
    EXPECT_GT(rightOpen, halfWidth);
    EXPECT_NEAR(leftShut, -halfWidth * 0.5f, 1e-3f);
    EXPECT_NEAR(rightShut, halfWidth * 0.5f, 1e-3f);
}

TEST_F(TemplateTest, TrayLineHasSixPlacesFarEnoughApartForTheDeepestTray) {
    Engine::GameObject& root = Make(TrayLineTemplate::Make());
    TraysCtr* line = root.GetComponent<TraysCtr>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positions.size(), 6u);
    // Slots go with places by count, so neither list may grow alone.
    EXPECT_EQ(line->traySlots.size(), 6u);
    float deepest = 0.0f;
    // Two neighbours each reach half their depth towards the other, so centres further apart than
    // the deepest base keep any pairing of trays from touching.
    for (int kind = 0; kind < TrayKindCount; ++kind) deepest = std::max(deepest, TrayTemplates::BaseSize(TypeTray(kind)).z);
    for (size_t i = 1; i < line->positions.size(); ++i) {
        const glm::vec3 step = line->positions[i]->Position() - line->positions[i - 1]->Position();
        // Front first, the rest running away from the camera, with room between trays.
        EXPECT_GT(step.z, deepest);
        // Exact equality is meant: the line runs straight back with no sideways drift.
        EXPECT_EQ(step.x, 0.0f);
    }
}

// --- belts ---

TEST_F(TemplateTest, EveryBeltKindHasATrackArrowBodyCoverAndDirectionMarker) {
    std::vector<Engine::Template> templates = BeltTemplates::All();
    ASSERT_EQ(templates.size(), size_t(ConveyorBeltKindCount));
    // Holds the tracks met so far as lists of points, so a belt kind repeating an earlier one
    // fails to insert.
    std::set<std::vector<std::pair<float, float>>> tracks;
    for (int kind = 0; kind < ConveyorBeltKindCount; ++kind) {
        SCOPED_TRACE(templates[size_t(kind)].Name());
        Engine::GameObject& root = Make(templates[size_t(kind)]);
        ConveyorBelt* belt = root.GetComponent<ConveyorBelt>();
        ASSERT_NE(belt, nullptr);
        EXPECT_NE(root.GetComponent<Engine::PhysicsBody>(), nullptr);
        const BeltTemplates::Shape& shape = BeltTemplates::ShapeOf(TypeConveyorBelt(kind));

        // Track: at least eight places, each one cup pitch from the last, as the shape says.
        ASSERT_GE(belt->positions.size(), 8u);
        ASSERT_EQ(belt->positions.size(), shape.places.size());
        EXPECT_EQ(belt->cupSlots.size(), belt->positions.size());
        std::vector<std::pair<float, float>> track;
        for (size_t i = 0; i < belt->positions.size(); ++i) {
            // World positions match the shape's numbers only while the belt's root stands unturned
            // at the world origin.
            const glm::vec3 p = belt->positions[i]->Position();
            EXPECT_NEAR(p.x, shape.places[i].x, 1e-5f);
            // The shape's places are flat points: their y is the world's z.
            EXPECT_NEAR(p.z, shape.places[i].y, 1e-5f);
            EXPECT_NEAR(p.y, BeltTemplates::SurfaceHeight, 1e-5f);
            if (i > 0) {
                // The pitch is the straight distance between neighbours, so it must hold round
                // corners as well. The first place has no neighbour before it and is skipped.
                EXPECT_NEAR(glm::distance(p, belt->positions[i - 1]->Position()), 0.6f, 1e-4f);
            }
            track.push_back({p.x, p.z});
            // Every place stands on the body and inside the cover.
            EXPECT_TRUE(std::any_of(shape.body.begin(), shape.body.end(), [&](auto& s) { return Inside(s, p.x, p.z); }));
            // The area may be made of several strips, and it is enough for a place to lie in one
            // of them.
            EXPECT_TRUE(std::any_of(shape.cover.begin(), shape.cover.end(), [&](auto& s) { return Inside(s, p.x, p.z); }));
        }
        EXPECT_TRUE(tracks.insert(track).second) << "two kinds share one shape";

        // Arrow: one collider tagged "Arrow", three levels below the belt, with its press effect.
        auto arrows = TaggedBoxes(root, "Arrow");
        ASSERT_EQ(arrows.size(), 1u);
        Engine::GameObject& arrow = arrows[0]->GetGameObject();
        // Both upper levels must exist before the chain below can be followed to the root.
        ASSERT_TRUE(arrow.Parent() && arrow.Parent()->Parent());
        EXPECT_EQ(arrow.Parent()->Parent()->Parent(), &root);
        EXPECT_TRUE(arrows[0]->IsRaycastTarget);
        ClickEffect* effect = arrow.GetComponent<ClickEffect>();
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->_object);
        // The effect may act on the arrow itself or on something under it, but not on another part
        // of the belt.
        EXPECT_TRUE(effect->_object->IsDescendantOf(arrow) || effect->_object.Get() == &arrow);
        // The collider's centre is local to the arrow and has to be brought into world space
        // before it is compared.
        const glm::vec3 arrowCentre = arrow.TransformPoint(arrows[0]->center);
        EXPECT_NEAR(glm::distance(arrowCentre, BeltTemplates::ArrowCentre), 0.0f, 1e-5f);
        // In front of the front cup, off the belt's footprint.
        for (auto& s : shape.body) EXPECT_FALSE(Inside(s, arrowCentre.x, arrowCentre.z));

        // Body: tagged strips, solid, out of ray queries; cover: trigger boxes of the belt's
        // CheckTrigger, also out of ray queries.
        auto body = TaggedBoxes(root, "ConveyorBelt");
        ASSERT_EQ(body.size(), shape.body.size());
        for (auto* box : body) {
            EXPECT_FALSE(box->IsTrigger);
            EXPECT_FALSE(box->IsRaycastTarget);
        }
        auto triggers = root.GetComponentsInChildren<CheckTrigger>(true);
        ASSERT_EQ(triggers.size(), 1u);
        // The link must lead to this instance's belt, not to one belonging to the template or
        // another copy.
        EXPECT_EQ(triggers[0]->conveyorBelt.Get(), belt);
        // Cover boxes are taken from the trigger's own object, so a box placed on a child would be
        // missing from the count.
        auto volumes = triggers[0]->GetGameObject().GetComponents<Engine::BoxCollider>();
        ASSERT_EQ(volumes.size(), shape.cover.size());
        for (auto* volume : volumes) {
            EXPECT_TRUE(volume->IsTrigger);
            EXPECT_FALSE(volume->IsRaycastTarget);
        }
        // Sweeps up colliders the checks above did not look at: anything else answering rays could
        // take a tap meant for the arrow.
        for (auto* box : root.GetComponentsInChildren<Engine::BoxCollider>(true)) {
            if (box->IsRaycastTarget) {
                EXPECT_EQ(box->GetGameObject().tag, "Arrow") << box->GetGameObject().name;
            }
        }

        ASSERT_TRUE(belt->_directionObj);
        EXPECT_TRUE(belt->_directionObj->IsDescendantOf(root));
        // Comes last because it changes the belt's state.
        belt->UpdateActive(false);
        EXPECT_FALSE(belt->_directionObj->IsActiveSelf());
    }
}

} // namespace

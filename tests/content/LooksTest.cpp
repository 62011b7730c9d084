/*
 * Instantiates the board's templates in a bare world and checks their materials, colours and
 * shapes. Everything() gathers the templates for the material test, while Faces() turns one part
 * of a mesh into centres and facings that the cup and tray tests filter by height and direction.
 * No frame is stepped: meshes and materials are read straight from the templates' objects or from
 * the palette. Colours are compared by plain distance between their red, green and blue values,
 * where black and white are about 1.73 apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/BeltTemplates.h"
#include "content/CupTemplates.h"
#include "content/Palette.h"
#include "content/TrayLineTemplate.h"
#include "content/TrayTemplates.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/Cup.h"
#include "game/board/Tray.h"

using namespace Sortwell;

namespace {

// How the board looks: the things a player tells apart at a glance.
class LooksTest : public ::testing::Test {
protected:
    // The material test sees what is collected here and nothing else, so a new family of templates
    // has to be added to be covered.
    std::vector<Engine::Template> Everything() {
        std::vector<Engine::Template> all = CupTemplates::All(Palette::CupMaterials());
        all.push_back(CupTemplates::Neutral());
        for (auto& t : TrayTemplates::All()) all.push_back(t);
        for (auto& t : BeltTemplates::All()) all.push_back(t);
        all.push_back(TrayLineTemplate::Make());
        return all;
    }
    // The triangles of one part of a mesh, as (centre, facing) pairs.
    static std::vector<std::pair<glm::vec3, glm::vec3>> Faces(const Engine::Mesh& mesh, size_t part) {
        std::vector<std::pair<glm::vec3, glm::vec3>> faces;
        const auto& sub = mesh.subMeshes.at(part);
        // Walks the part's own range of the shared index list. The i + 2 bound keeps to whole
        // triangles: with firstIndex 6 and indexCount 6 it visits 6 and 9, and one or two
        // left-over indices would be skipped.
        for (std::uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                            c = mesh.positions[mesh.indices[i + 2]];
            // The cross product is not normalised, as the tests read just the sign of its y.
            // Corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0), a face that looks up; the reverse
            // order would give one that looks down.
            faces.push_back({(a + b + c) / 3.0f, glm::cross(b - a, c - a)});
        }
        return faces;
    }
    Engine::World world;
};

TEST_F(LooksTest, EveryPartOfEveryMeshHasAMaterialOfItsOwn) {
    // A part without a slot would be drawn in the renderer's plain default look.
    for (const Engine::Template& original : Everything()) {
        SCOPED_TRACE(original.Name());
        Engine::GameObject* root = world.Instantiate(original);
        ASSERT_NE(root, nullptr);
        for (Engine::MeshRenderer* renderer : root->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            SCOPED_TRACE(renderer->GetGameObject().name);
            ASSERT_TRUE(renderer->mesh);
            // A mesh with no list of parts still counts as one part, so it needs a material in
            // slot 0.
            const int parts = std::max<int>(1, static_cast<int>(renderer->mesh->subMeshes.size()));
            ASSERT_GE(renderer->MaterialCount(), parts);
            for (int slot = 0; slot < parts; ++slot) EXPECT_TRUE(renderer->GetMaterial(slot));
            // Adds up the parts' index counts. As long as parts do not overlap, a sum equal to the
            // index list means that no triangle lies outside them.
            size_t covered = 0;
            for (const auto& sub : renderer->mesh->subMeshes) covered += sub.indexCount;
            if (!renderer->mesh->subMeshes.empty()) {
                EXPECT_EQ(covered, renderer->mesh->indices.size());
            }
        }
    }
}

TEST_F(LooksTest, TheSevenColoursStandApartAndFromTheCoveredLook) {
    const auto& materials = Palette::CupMaterials();
    std::vector<glm::vec3> colours;
    // Stops one short of ColorCount, leaving the last colour value out of the comparison.
    for (int c = 0; c < ColorCount - 1; ++c) colours.push_back(glm::vec3(materials[static_cast<size_t>(c)]->color));
    const std::vector<glm::vec3> covered{glm::vec3(Palette::Cover()->color), glm::vec3(Palette::CoverLid()->color)};
    // Starting j at i + 1 measures each pair once: seven colours give 21 pairs, plus 14
    // comparisons with the two cover materials.
    for (size_t i = 0; i < colours.size(); ++i) {
        for (size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_GT(glm::distance(colours[i], colours[j]), 0.25f) << materials[i]->name << " / " << materials[j]->name;
        for (const glm::vec3& cover : covered)
            EXPECT_GT(glm::distance(colours[i], cover), 0.25f) << materials[i]->name << " looks covered";
    }
}

TEST_F(LooksTest, ACupShowsItsColourFromAboveAndInsideAndAHiddenCupShowsALid) {
    Engine::GameObject* root = world.Instantiate(CupTemplates::ForColor(TypeColor::Blue, Palette::ColorMaterial(TypeColor::Blue)));
    ASSERT_NE(root, nullptr);
    Cup& cup = *root->GetComponent<Cup>();
    const Engine::Mesh& look = *cup.cupRenderer->mesh;
    // The checks below depend on the order of the parts: 0 is the white lip, 1 the coloured body.
    ASSERT_EQ(look.subMeshes.size(), 2u);
    EXPECT_EQ(cup.cupRenderer->GetMaterial(1), Palette::ColorMaterial(TypeColor::Blue));
    // The board is seen from above: the floor inside the cup, facing up, is coloured, and
    // only the lip at the top is white.
    bool isFloorColoured = false;
    for (const auto& [centre, facing] : Faces(look, 1))
        if (facing.y > 0.0f && centre.y < 0.1f) isFloorColoured = true;
    EXPECT_TRUE(isFloorColoured);
    // The whole lip has to stay near the rim: a white face whose centre lies 0.06 or more below
    // the top would fail.
    for (const auto& [centre, facing] : Faces(look, 0)) EXPECT_GT(centre.y, look.boundsMax.y - 0.06f);

    Engine::MeshRenderer* cover = cup.objectHide->GetComponentInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(cover, nullptr);
    EXPECT_GE(cover->mesh->boundsMax.y, look.boundsMax.y) << "the lid sits on top of the cup";
    EXPECT_GE(cover->mesh->boundsMin.y, -1e-4f) << "the cover stands on the board, not in it";
    // Here the loop runs over the full ColorCount, so the value left out of the distance test is
    // checked as well.
    for (int slot = 0; slot < cover->MaterialCount(); ++slot)
        for (int c = 0; c < ColorCount; ++c)
            EXPECT_NE(cover->GetMaterial(slot), Palette::ColorMaterial(TypeColor(c))) << "a cover gives no colour away";
}

TEST_F(LooksTest, ATrayHasASeatForEverySlotAndItsHiddenLookIsLidded) {
    for (const Engine::Template& original : TrayTemplates::All()) {
        SCOPED_TRACE(original.Name());
        Engine::GameObject* root = world.Instantiate(original);
        Tray& tray = *root->GetComponent<Tray>();
        const Engine::Mesh& shell = *tray.trayRenderers.at(0)->mesh;
        // Part 1 holds the seats, which is why exactly two parts are required before it is read.
        ASSERT_EQ(shell.subMeshes.size(), 2u);
        // Each slot has seat geometry right under where its cup stands.
        const auto seats = Faces(shell, 1);
        // A slot's local position is compared with raw mesh vertices, so the check holds only
        // while slots and shell share one space with no shift or scale between them.
        for (const auto& slot : tray.slotPositions) {
            const glm::vec3 at = slot->LocalPosition();
            // A seat face looks up, has its centre within 0.25 of the slot on the ground plane and
            // within 0.02 in height. For a slot at (1, 0.2, 0), a centre at (1.1, 0.21, 0.1)
            // passes: 0.14 away and 0.01 higher.
            const bool isSeated = std::any_of(seats.begin(), seats.end(), [&](const auto& face) {
                return face.second.y > 0.0f && glm::distance(glm::vec2(face.first.x, face.first.z), glm::vec2(at.x, at.z)) < 0.25f &&
                       std::abs(face.first.y - at.y) < 0.02f;
            });
            EXPECT_TRUE(isSeated) << slot->name;
        }
        Engine::MeshRenderer* hidden = tray.objectHide->GetComponentInChildren<Engine::MeshRenderer>(true);
        ASSERT_NE(hidden, nullptr);
        EXPECT_GT(hidden->mesh->boundsMax.y, shell.boundsMax.y) << "the lid rises over the walls";
        EXPECT_EQ(hidden->GetMaterial(0), Palette::Cover());
    }
}

TEST_F(LooksTest, TheFloorIsDeeperThanThePaleBoardAndAwayFromEveryCupColour) {
    // The floor fills most of the screen: the tracks, seats and lids must stand out against
    // it, and no cup may sink into it.
    const glm::vec3 floor(Palette::Floor()->color);
    // The usual luminance weights, which add up to 1: pure green gives 0.7152 and pure blue
    // 0.0722. Two colours can thus be far apart in distance and still close in lightness.
    auto lightness = [](const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // The difference is signed, so these materials must be lighter than the floor; being equally
    // far on the dark side would fail.
    for (const auto& pale : {Palette::LineRail(), Palette::TraySocket(), Palette::SlotSocket(), Palette::CoverLid(),
                             Palette::BeltArrow()})
        EXPECT_GT(lightness(glm::vec3(pale->color)) - lightness(floor), 0.3f) << pale->name;
    EXPECT_GT(glm::distance(floor, glm::vec3(Palette::BeltBody()->color)), 0.2f) << "the dark belts still show";
    const auto& materials = Palette::CupMaterials();
    for (int c = 0; c < ColorCount - 1; ++c)
        EXPECT_GT(glm::distance(floor, glm::vec3(materials[static_cast<size_t>(c)]->color)), 0.25f)
            << materials[static_cast<size_t>(c)]->name;
}

} // namespace

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "content/ShippedLevels.h"

namespace Sortwell {
namespace {

// A level file written to a temporary folder, removed again with the fixture.
class LevelFileTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) {
        path = std::filesystem::temp_directory_path() /
               ("sortwell-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::ofstream(path) << text;
        return path;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::filesystem::path path;
};

std::string BeltWith(int cups) {
    std::string list;
    for (int i = 0; i < cups; ++i) list += std::string(i ? "," : "") + R"({"color":"Red"})";
    return R"({"levels":[{"trayLines":[],"conveyorBelts":[{"type":"ConveyorBelt1","position":[0,0,-3],"cups":[)" +
           list + "]}]}]}";
}

TEST_F(LevelFileTest, ContentTheTemplatesCannotHoldIsRefusedAtLoadNamingTheField) {
    const int places = ShippedLevels::Capacities().cupPlaces[0];
    EXPECT_TRUE(ShippedLevels::Load(Write(BeltWith(places))).ok);

    const LoadResult over = ShippedLevels::Load(Write(BeltWith(places + 1)));
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.database.levels.empty());
    EXPECT_NE(over.error.find("levels[0].conveyorBelts[0].cups"), std::string::npos) << over.error;
    EXPECT_NE(over.error.find(path.string()), std::string::npos) << over.error;
}

TEST_F(LevelFileTest, ABrokenFileIsRefusedWithTheLoadersMessage) {
    const LoadResult broken = ShippedLevels::Load(Write(R"({"levels":[{"trayLines":[],"conveyorBelts":[{"type":"Belt9","position":[0,0,0],"cups":[]}]}]})"));
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.error.find("levels[0].conveyorBelts[0].type"), std::string::npos) << broken.error;
}

} // namespace
} // namespace Sortwell

// Kills the scenario runner with SIGKILL at random moments while it buys upgrades and items and
// while it wins a level, with its saved values in an SQLite file, and checks after every kill
// that the file opens and holds a state that was really saved: the coins spent equal the price
// of what they bought, and the level counter is where it was or one win further.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int StartCoins = 1000;
constexpr int StartLevel = 2;
// What the shop charges (content/ShopScreen.cpp): whole coins of each upgrade's price, and the
// random unlock.
struct Upgrade {
    const char* key;
    int price;
};
const Upgrade Upgrades[] = {{"LEVELEnergy", 10}, {"LEVELHp", 25}, {"LEVELDmg", 15}, {"LEVELIncome", 40}};
constexpr int ItemPrice = 10;
constexpr int ItemCount = 9;

int KillsPerScenario() {
    const char* value = std::getenv("SORTWELL_KILL_RUNS");
    return value ? std::max(1, std::atoi(value)) : 25;
}

struct Scenario {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> scenarios{
        {"purchases",
         {"--set", "First=1", "--click", "0.3:TabButton2", "--click", "1.0:MenuShopButton", "--click",
          "1.5:UpgradeEnergyButton", "--click", "1.8:UpgradeHpButton", "--click", "2.1:UpgradeDmgButton", "--click",
          "2.4:UpgradeIncomeButton", "--click", "2.7:UpgradeEnergyButton", "--click", "3.0:ItemShopButton", "--click",
          "3.5:UnlockRandomButton", "--click", "7.0:UnlockRandomButton", "--until", "11"}},
        {"win", {"--set", "First=1", "--click", "0.3:PlayButton", "--autoplay", "--until", "30"}},
    };
    return scenarios;
}

class KillTest : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("sortwell-kill-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string Prefs() const { return (folder / "prefs.db").string(); }

    // Starts the runner on a fresh store; returns its process id.
    pid_t Start(const Scenario& scenario) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(Prefs() + suffix);
        {
            Engine::SqliteStore store(Prefs());
            store.SetInts({{"COINS", StartCoins}, {"LEVEL", StartLevel}});
        }
        std::vector<std::string> args{SORTWELL_SIM_PATH, "--prefs", Prefs()};
        args.insert(args.end(), scenario.args.begin(), scenario.args.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return child;
    }

    // The state on disk, or a description of what is wrong with it.
    std::string CheckSavedState() {
        Engine::LogCapture log;
        Engine::SqliteStore store(Prefs());
        if (!store.CanSave() || !log.Lines().empty())
            return "the store does not open cleanly: " + (log.Lines().empty() ? std::string("?") : log.Lines()[0].text);
        int spent = 0;
        for (const Upgrade& upgrade : Upgrades) spent += upgrade.price * store.GetInt(upgrade.key, 0);
        for (int i = 1; i < ItemCount; ++i)
            if (store.GetInt("ITEMUNLOCKED" + std::to_string(i), 0) == 1) spent += ItemPrice;
        const int coins = store.GetInt("COINS", -1);
        if (coins + spent != StartCoins)
            return "coins " + std::to_string(coins) + " and purchases worth " + std::to_string(spent) +
                   " do not add up to the " + std::to_string(StartCoins) + " there were";
        const int level = store.GetInt("LEVEL", -1);
        if (level != StartLevel && level != StartLevel + 1) return "level counter " + std::to_string(level);
        return {};
    }

    fs::path folder;
};

TEST_P(KillTest, EveryKillLeavesAStateThatWasReallySaved) {
    const Scenario& scenario = GetParam();
    // One whole run first: how long it lasts, and that it ends where it should.
    const auto started = Clock::now();
    const pid_t whole = Start(scenario);
    int status = 0;
    ASSERT_EQ(::waitpid(whole, &status, 0), whole);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scenario.name << ": the runner failed on its own";
    const auto length = Clock::now() - started;
    ASSERT_EQ(CheckSavedState(), "");

    std::mt19937 random(12345);
    std::uniform_int_distribution<long long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(length).count());
    const int kills = KillsPerScenario();
    int killedMidRun = 0;
    for (int run = 0; run < kills; ++run) {
        const pid_t child = Start(scenario);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedMidRun;
        const std::string fault = CheckSavedState();
        ASSERT_EQ(fault, "") << scenario.name << ", kill " << run;
    }
    std::printf("kill test, %s: %d runs killed, %d of them before they ended; every store consistent\n", scenario.name,
                kills, killedMidRun);
    EXPECT_GT(killedMidRun, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KillTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#pragma once
#include <gtest/gtest.h>

#include "game/startup/GameProcess.h"

namespace UiKit {

// Every test is a fresh "process": nothing of the interface's process-wide state carries over.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() { Sortwell::GameProcess::Reset(); }
};

} // namespace UiKit

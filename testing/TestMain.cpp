// The main of every test executable: a fresh engine context for every test.
#include <gtest/gtest.h>

#include "testing/EngineContext.h"

namespace {

class FreshEnginePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Engine::Testing::StartEngine(); }
    void OnTestEnd(const testing::TestInfo&) override { Engine::Testing::EndEngine(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Contract checks abort; their tests run the failing call in a fresh child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::UnitTest::GetInstance()->listeners().Append(new FreshEnginePerTest);
    // A death test's child hears no test events: it gets its engine here.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) Engine::Testing::StartEngine();
    return RUN_ALL_TESTS();
}

#pragma once
// A leaderboard read for developers: on its first frame it asks the backend for the all-time rows
// of the first City sprint track and keeps one LeaderRecord per row in `records`. A failed read
// is logged and ends it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace Boltwick::Test {

struct LeaderRecord {
    std::string name;
    std::int32_t score = 0;
    std::string car;
};

}  // namespace Boltwick::Test

class TestLeaderboard : public Engine::Component {
public:
    TestLeaderboard() = default;
    TestLeaderboard(const TestLeaderboard&) = default;

    std::vector<Boltwick::Test::LeaderRecord> records;

protected:
    void Start() override;

private:
    Engine::Task<void> Read();
};

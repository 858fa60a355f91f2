#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "framework/core/KeyTable.h"

using Halcyra::Detail::KeyTable;

// Random inserts and erases against std::unordered_map. Keys come from a small pool of nearby
// values and extremes, so runs of colliding keys form and erasing from their middle is exercised.
TEST(KeyTable, AgreesWithAReferenceMapThroughInsertsErasesAndGrowth) {
    std::vector<int32_t> pool = {-1, 0, 1, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1};
    for (int32_t k = 100; k < 400; ++k) pool.push_back(k);
    for (int32_t k = 0; k < 64; ++k) pool.push_back(k << 24);
    std::mt19937 random(7);
    KeyTable<int> table;
    std::unordered_map<int32_t, int> reference;
    for (int step = 0; step < 20000; ++step) {
        const int32_t key = pool[random() % pool.size()];
        if (random() % 3 == 0) {
            EXPECT_EQ(table.Erase(key), reference.erase(key) == 1) << "step " << step;
        } else {
            table[key] = step;
            reference[key] = step;
        }
        if (step % 500 != 0) continue;
        ASSERT_EQ(table.Size(), reference.size()) << "step " << step;
        for (int32_t k : pool) {
            const int* found = table.Find(k);
            auto expected = reference.find(k);
            ASSERT_EQ(found != nullptr, expected != reference.end()) << "key " << k << " step " << step;
            if (found) {
                EXPECT_EQ(*found, expected->second) << "key " << k;
            }
        }
    }
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(100), nullptr);
}

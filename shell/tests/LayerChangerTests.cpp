// The layer an object is put on when it wakes, by the mask the editor set.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "shell/LayerChanger.h"
#include "testing/SteppedLoop.h"

namespace {

using Boltwick::Game::LayerChanger;

TEST(LayerChanger, PutsItsObjectOnTheLayerOfTheMask) {
    Engine::Testing::SteppedLoop loop;
    struct Row {
        uint32_t mask;
        int layer;
    } rows[] = {
        {0u, 0},                            // an empty mask: layer 0
        {1u, 0},           {1u << 5, 5},    // one bit: its index
        {1u << 30, 30},    {1u << 31, 31},  // the top bit, read as unsigned
        {0b110u, 2},                        // several bits: the highest
        {0xFFFFFFFFu, 31},                  // rounds up to 2^32 in single precision, still the top layer
    };
    for (const Row& row : rows) {
        auto object = Engine::SceneObject::Create("Layered");
        object->SetLayer(7);
        object->SetActive(false);
        object->AddComponent<LayerChanger>()->layer = row.mask;
        EXPECT_EQ(object->Layer(), 7) << "nothing before it wakes";
        object->SetActive(true);
        EXPECT_EQ(object->Layer(), row.layer) << row.mask;
    }
}

}  // namespace

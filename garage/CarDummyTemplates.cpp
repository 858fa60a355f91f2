/*
 * Makes two car-sized placeholder objects in code, registers their builders as templates and lists
 * those templates as spawn factory nodes. SpawnNodes registers them on demand, so it also works
 * without an earlier Register call.
 */
#include "garage/CarDummyTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "framework/factories/ObjectsId.h"

namespace Boltwick::Garage {

namespace {

void BuildDummy(Engine::SceneObject& root, Engine::Vector3 size) {
    auto body = Engine::SceneObject::Create("Body", root.transform());
    // Raised by half the height, so a body centred on its own origin stands on the root's level: a
    // height of 1.4 gives y = 0.7.
    body->transform()->SetLocalPosition({0, size.y / 2, 0});
    body->transform()->SetLocalScale(size);
}

}  // namespace

void CarDummyTemplates::BuildCarDummy(Engine::SceneObject& root) {
    BuildDummy(root, {1.8f, 1.4f, 4.2f});
}

void CarDummyTemplates::BuildBigCarDummy(Engine::SceneObject& root) {
    BuildDummy(root, {2.2f, 2.4f, 5.4f});
}

void CarDummyTemplates::Register() {
    Engine::Templates::Register(kCarDummy, BuildCarDummy);
    Engine::Templates::Register(kBigCarDummy, BuildBigCarDummy);
}

std::vector<Halcyra::ObjectsSpawnNode> CarDummyTemplates::SpawnNodes() {
    using Halcyra::Enums::ObjectsId;
    if (!Engine::Templates::Has(kCarDummy) || !Engine::Templates::Has(kBigCarDummy)) Register();
    return {
        {kCarDummy, ObjectsId::CarDummy, Engine::Templates::Get(kCarDummy), 2},
        {kBigCarDummy, ObjectsId::BigCarDummy, Engine::Templates::Get(kBigCarDummy), 1},
    };
}

}  // namespace Boltwick::Garage

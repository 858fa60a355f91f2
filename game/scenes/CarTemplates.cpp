/*
 * One static table of ids, names and body sizes feeds everything here: the id list, the name
 * lookup, the registered builders and the loadable nodes. Register stores a small lambda for each
 * row, and Build runs when such a lambda is called with a root object, giving it the entity,
 * physics, controller and wrappers. LoadableNodes registers the builders itself when a name is
 * missing, so its nodes have templates behind them.
 */
#include "game/scenes/CarTemplates.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "framework/entities/SceneEntity.h"
#include "garage/CarBodyWrapper.h"
#include "racing/model/DataVehicle.h"

namespace Boltwick::Game::CarTemplates {

namespace {

using Halcyra::Enums::ObjectsId;

struct CarTemplate {
    ObjectsId Id;
    const char* Name;
    Engine::Vector3 Size;
};

// The body sizes in metres; the van and the off-roader stand taller.
const std::vector<CarTemplate>& Cars() {
    // The row order becomes the order of TemplateIds and LoadableNodes. Name doubles as the
    // template key, so it must stay unique.
    static const std::vector<CarTemplate> cars = {
        {ObjectsId::Rook_R6, "CarRookR6", {1.7f, 1.4f, 4.1f}},
        {ObjectsId::RookR8, "CarRookR8", {1.8f, 1.4f, 4.4f}},
        {ObjectsId::Rook_R6_modified, "CarRookR6Modified", {1.7f, 1.3f, 4.1f}},
        {ObjectsId::Stellan, "CarStellan", {1.8f, 1.4f, 4.5f}},
        {ObjectsId::Busik, "CarBusik", {2.0f, 2.2f, 5.0f}},
        {ObjectsId::Rook_R9, "CarRookR9", {1.8f, 1.4f, 4.6f}},
        {ObjectsId::Sprinta, "CarSprinta", {1.7f, 1.3f, 4.0f}},
        {ObjectsId::RookR5, "CarRookR5", {1.7f, 1.4f, 4.0f}},
        {ObjectsId::Voltbox, "CarVoltbox", {1.8f, 1.5f, 4.3f}},
        {ObjectsId::Zenith, "CarZenith", {1.9f, 1.3f, 4.6f}},
        {ObjectsId::Ridge, "CarRidge", {2.0f, 1.9f, 4.7f}},
        {ObjectsId::Carrio, "CarCarrio", {1.8f, 1.4f, 4.4f}},
        {ObjectsId::Pavo, "CarPavo", {1.9f, 1.2f, 4.5f}},
        {ObjectsId::Marlo, "CarMarlo", {1.9f, 1.3f, 4.7f}},
        {ObjectsId::Rook_R4, "CarRookR4", {1.6f, 1.4f, 3.9f}},
    };
    return cars;
}

void Build(Engine::SceneObject& root, Engine::Vector3 size) {
    root.AddComponent<Framework::Entities::SceneEntity>();
    auto* body = root.AddComponent<Engine::Rigidbody>();
    body->SetMass(1200.0f);
    auto* collider = root.AddComponent<Engine::BoxCollider>();
    collider->SetSize(size);
    // Lifting the centre by half the height puts the bottom of the box at the root's origin: a
    // height of 2.2 gives a centre at 1.1 and a box from 0 to 2.2.
    collider->SetCenter({0, size.y / 2, 0});
    auto* controller = root.AddComponent<Engine::CarController>();
    // The controller has to be added before this line, which passes its pointer on.
    root.AddComponent<Garage::Wrappers::DataVehicleWrapper>()->Data()->Controller = controller;
    root.AddComponent<Garage::Wrappers::CarBodyWrapper>();
}

}  // namespace

const std::vector<ObjectsId>& TemplateIds() {
    static const std::vector<ObjectsId> ids = [] {
        std::vector<ObjectsId> all;
        for (const auto& car : Cars()) all.push_back(car.Id);
        return all;
    }();
    return ids;
}

std::string TemplateName(ObjectsId id) {
    for (const auto& car : Cars())
        if (car.Id == id) return car.Name;
    return {};
}

void Register() {
    for (const auto& car : Cars())
        Engine::Templates::Register(car.Name, [size = car.Size](Engine::SceneObject& root) { Build(root, size); });
}

std::vector<Halcyra::ObjectsLoadableSpawnNode> LoadableNodes() {
    std::vector<Halcyra::ObjectsLoadableSpawnNode> nodes;
    for (const auto& car : Cars()) {
        // Register walks the whole table, so one missing name registers the other rows as well.
        if (!Engine::Templates::Has(car.Name)) Register();
        nodes.push_back({car.Name, car.Id, {car.Name}});
    }
    return nodes;
}

}  // namespace Boltwick::Game::CarTemplates

#pragma once
// The walk mode's interaction data:
//  - DataInteraction (menu scene, made by the starter): the interactable object the walking
//    player is at; it reads as none once that object is gone (a garage scene unloaded with it)
//  - DataInteractable (an interactable object's entity): its trigger collider
//  - DataInteractor (tag): an entity that can interact; DataInteractorWrapper adds it
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/DataComponent.h"
#include "garage/EntityShare.h"

namespace Boltwick::Garage {

class DataInteraction final : public Components::DataComponent<DataInteraction> {
public:
    // While set, the current object does not change. Nothing sets it.
    bool IsDisabled = false;
    EntityHandle CurrentObj;
};

class DataInteractable final : public Components::DataComponent<DataInteractable> {
public:
    DataInteractable() = default;
    DataInteractable(const DataInteractable&) = default;

    Engine::Ref<Engine::Collider> Collider;
};

class DataInteractor final : public Components::DataComponent<DataInteractor> {};

namespace Wrappers {

class DataInteractorWrapper : public Framework::Components::ComponentWrapper<DataInteractor> {};

}  // namespace Wrappers

}  // namespace Boltwick::Garage

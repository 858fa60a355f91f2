/*
 * Moves the shared character to a garage's enter point whenever GarageSpawnedEvent arrives. The
 * handler hides and detaches the character, places it, turns the walk-mode object, and only then
 * attaches and shows it again.
 */
#include "garage/CharacterInitSystem.h"

#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Characters {

using Halcyra::Extensions::EventsExtensions;

void CharacterInitSystem::OnAwake() { _data = Garage::Systems::FetchFromCore<DataCharacter>(); }

void CharacterInitSystem::Activate() { EventsExtensions::ListenGlobalEvent<Garage::GarageSpawnedEvent>(this); }

void CharacterInitSystem::Deactivate() { EventsExtensions::UnlistenGlobalEvent<Garage::GarageSpawnedEvent>(this); }

void CharacterInitSystem::handleCallback(Garage::GarageSpawnedEvent event) {
    auto* garage = event.Entity != nullptr ? event.Entity->Get<Garage::DataIsGarage>() : nullptr;
    Engine::Transform* character = _data != nullptr ? _data->CharacterTransform.Get() : nullptr;
    Engine::Transform* enter = garage != nullptr ? garage->EnterPoint.Get() : nullptr;
    // Checked before anything is touched, so a missing piece leaves the character as it was.
    if (character == nullptr || enter == nullptr) return;
    Engine::SceneObject* object = character->gameObject();
    object->SetActive(false);
    // Detached first: were it still a child of the walk-mode object, the turn below would swing it
    // off the enter point.
    object->SetParent(nullptr);
    character->SetPosition(enter->Position());
    character->SetRotation(enter->Rotation());
    auto* mode = Halcyra::Core::Get<Garage::DataGarageMode>();
    Engine::SceneObject* walk = mode != nullptr ? mode->WalkModeObject.Get() : nullptr;
    // Without a walk-mode object the character stays unparented but is still placed and shown.
    if (walk != nullptr) {
        walk->transform()->SetRotation(enter->Rotation());
        object->SetParent(walk, true);
    }
    object->SetActive(true);
}

}  // namespace Boltwick::Characters

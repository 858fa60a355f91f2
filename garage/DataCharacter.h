#pragma once
// The walk-mode character of the menu scene, set in the scene through its wrapper.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Characters {

class DataCharacter final : public Components::DataComponent<DataCharacter> {
public:
    DataCharacter() = default;
    DataCharacter(const DataCharacter&) = default;

    Engine::Ref<Engine::Transform> CharacterTransform;
};

namespace Wrappers {

class DataCharacterWrapper : public Framework::Components::ComponentWrapper<DataCharacter> {};

}  // namespace Wrappers

}  // namespace Boltwick::Characters

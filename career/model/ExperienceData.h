#pragma once
// The player's experience in a scene's Core and the global event that adds to it.
#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Career {

class DataExperience final : public Components::DataComponent<DataExperience> {
public:
    // The experience gained within the current level.
    Engine::ReactiveProperty<float> Experience{0.0f};
    // What completes the level.
    Engine::ReactiveProperty<float> TargetExperience{0.0f};

    // Taken from its pool again, it starts over with nothing gained.
    void OnCreate() override {
        Experience.SetValue(0.0f);
        TargetExperience.SetValue(0.0f);
    }
};

// Adds experience to the player.
struct AddExperienceEvent {
    float Value = 0;
};

}  // namespace Boltwick::Career

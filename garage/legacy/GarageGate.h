#pragma once
// The legacy garage's gate: its animator's bool "open" follows the walking character, or the car
// the player drives, entering and leaving the gate's trigger.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Contacts.h"
#include "engine/render/Animator.h"

namespace Engine {
class Collider;
}

class GarageGate : public Engine::Component, public Engine::IContactHandler {
public:
    Engine::Ref<Engine::Animator> GateAnimator;

    void OnTriggerEnter(Engine::Collider& other) override;
    // The driven car is also looked for among the collider's parents on the way out.
    void OnTriggerExit(Engine::Collider& other) override;
};

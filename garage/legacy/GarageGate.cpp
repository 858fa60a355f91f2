/*
 * Opens and closes the gate by setting an animator bool from trigger events. Both handlers let
 * through a walking character or the driven car and ignore other objects; they differ in where
 * they look for the car.
 */
#include "garage/legacy/GarageGate.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/FirstPersonController.h"
#include "engine/vehicle/VehicleSceneManager.h"

namespace {

const char* const kOpen = "open";

// A parked car does not count: the controller must be the manager's active vehicle. Null is turned
// away first, because it would compare equal to an active vehicle that is null.
bool IsDrivenCar(const Engine::CarController* controller) {
    if (controller == nullptr) return false;
    Engine::VehicleSceneManager* manager = Engine::VehicleSceneManager::Instance();
    return manager != nullptr && manager->ActivePlayerVehicle() == controller;
}

}  // namespace

void GarageGate::OnTriggerEnter(Engine::Collider& other) {
    Engine::SceneObject* object = other.gameObject();
    if (object == nullptr) return;
    if (object->GetComponent<Engine::FirstPersonController>() == nullptr &&
        !IsDrivenCar(object->GetComponent<Engine::CarController>()))
        return;
    if (auto* animator = GateAnimator.Get()) animator->SetBool(kOpen, true);
}

void GarageGate::OnTriggerExit(Engine::Collider& other) {
    Engine::SceneObject* object = other.gameObject();
    if (object == nullptr) return;
    if (object->GetComponent<Engine::FirstPersonController>() == nullptr &&
        !IsDrivenCar(object->GetComponentInParent<Engine::CarController>()))
        return;
    if (auto* animator = GateAnimator.Get()) animator->SetBool(kOpen, false);
}

/*
 * Relays each engine callback to the manager last given to Setup, testing for null every time, so
 * callbacks may come before Setup.
 */
#include "framework/core/ComponentUpdate.h"

#include "framework/core/ManagerUpdate.h"

namespace Halcyra {

void ComponentUpdate::Setup(std::shared_ptr<Framework::Managers::ManagerUpdate> managerUpdate) {
    // A second call swaps managers and drops this component's share of the earlier one.
    _managerUpdate = std::move(managerUpdate);
}

void ComponentUpdate::Update() {
    if (_managerUpdate) _managerUpdate->Tick();
}

void ComponentUpdate::FixedUpdate() {
    if (_managerUpdate) _managerUpdate->FixedTick();
}

void ComponentUpdate::LateUpdate() {
    if (_managerUpdate) _managerUpdate->LateTick();
}

}  // namespace Halcyra

/*
 * Carries the three notice switches from the save into the shared data and back. The order of the
 * life cycle matters: OnAwake loads, OnStart begins to watch, and Deactivate ends the watches.
 */
#include "shell/PushSaveLoadSystem.h"

#include "framework/core/Core.h"
#include "shell/LocalStorage.h"

namespace Boltwick::PushNotifications {

using Halcyra::Core;
using Save::LocalStorage;

void PushSaveLoadSystem::OnAwake() {
    auto* data = Core::Get<DataLocalPushNotifications>();
    _data = data ? data->weak_from_this().lock() : nullptr;
    const auto& save = LocalStorage::GameData();
    if (!_data || !save) return;
    _data->IsTuningReadyDisabled.SetValue(save->IsTuningPushDisabled);
    _data->IsShootingDoneDisabled.SetValue(save->IsShootingDonePushDisabled);
    _data->IsEditingDoneDisabled.SetValue(save->IsEditingDonePushDisabled);
}

void PushSaveLoadSystem::OnStart() {
    if (!_data) return;
    // Each subscription calls this at once with the current value, so the load must come earlier:
    // otherwise the first call would write the unloaded switches over the saved ones.
    auto save = [this](const bool&) { Save(); };
    _watches.Add(_data->IsTuningReadyDisabled.Subscribe(save));
    _watches.Add(_data->IsShootingDoneDisabled.Subscribe(save));
    _watches.Add(_data->IsEditingDoneDisabled.Subscribe(save));
}

void PushSaveLoadSystem::Deactivate() {
    // The watches hold a raw this, so they must not outlive the active system.
    _watches.Clear();
}

void PushSaveLoadSystem::Save() {
    const auto& save = LocalStorage::GameData();
    if (!_data || !save) return;
    save->IsTuningPushDisabled = _data->IsTuningReadyDisabled.Value();
    save->IsShootingDonePushDisabled = _data->IsShootingDoneDisabled.Value();
    save->IsEditingDonePushDisabled = _data->IsEditingDoneDisabled.Value();
}

}  // namespace Boltwick::PushNotifications

#pragma once
// Mirrors the three notice switches with the save: loads them from GameData when it wakes, and
// from its start writes all three back on every value of any switch (the current ones included,
// when the watches begin). Without a save record it does neither.
#include <memory>

#include "engine/reactive/Disposable.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "shell/DataLocalPushNotifications.h"

namespace Boltwick::PushNotifications {

class PushSaveLoadSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake, public Halcyra::IStart {
public:
    void OnAwake() override;
    void OnStart() override;
    void Deactivate() override;

private:
    void Save();

    std::shared_ptr<DataLocalPushNotifications> _data;
    Engine::CompositeDisposable _watches;
};

}  // namespace Boltwick::PushNotifications

#pragma once
// Puts the walk-mode character at the entrance of every garage that comes up: it stands on the
// garage's enter point, facing as the point does, inside the walk-mode object turned the same way.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/DataCharacter.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Characters {

class CharacterInitSystem : public Halcyra::Managers::SystemBase,
                            public Halcyra::IAwake,
                            public Halcyra::IListen<Garage::GarageSpawnedEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Nothing without a garage entity, a character or an enter point.
    void handleCallback(Garage::GarageSpawnedEvent event) override;

private:
    std::shared_ptr<DataCharacter> _data;
};

}  // namespace Boltwick::Characters

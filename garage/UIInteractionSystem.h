#pragma once
// Offers an action on the interaction panel (32) for the object the walking player comes near:
// for staff, shooting a video (or, with shot videos waiting, the flash-drive notice); for
// equipment with shot videos waiting, handing them over to editing. Leaving hides the panel.
// Built, and registered by no scene.
#include <cstdint>
#include <memory>
#include <string>

#include "career/model/DataContentMaking.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageInteractionEvents.h"

namespace Boltwick::Garage::Systems {

class UIInteractionSystem : public Halcyra::Managers::SystemBase,
                            public Halcyra::IAwake,
                            public Halcyra::IListen<PreInteractEvent>,
                            public Halcyra::IListen<PreInteractStopEvent> {
public:
    enum class InteractionMode : std::int32_t { None = 0, Equipment = 1, Operator = 2 };

    // The keys of the panel's texts.
    static const std::string TakeFlashText;
    static const std::string VideoEditText;
    static const std::string VideoShootingText;

    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    // Opens the panel for the mode; equipment with no shot videos waiting opens nothing.
    void Show(InteractionMode mode);
    void Hide();
    void handleCallback(PreInteractEvent event) override;
    void handleCallback(PreInteractStopEvent event) override;

private:
    std::shared_ptr<ContentMaking::DataContentMaking> _dataContentMaking;
};

}  // namespace Boltwick::Garage::Systems

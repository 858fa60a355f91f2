/*
 * Wires a scene button to send ChangeGarageModeEvent, reading the mode at click time; the listener
 * holds a Ref, so a click after the helper is gone does nothing.
 */
#include "garage/ChangeGarageModeHelper.h"

#include "framework/events/EventsExtensions.h"
#include "garage/model/GarageInteractionEvents.h"

namespace Boltwick::Garage {

void ChangeGarageModeHelper::Start() {
    Engine::Button* button = ChangeView.Get();
    if (button == nullptr) return;
    Engine::Ref<ChangeGarageModeHelper> self(this);
    button->OnClick().AddListener([self] {
        if (auto* helper = self.Get())
            Halcyra::Extensions::EventsExtensions::SendGlobalEvent(helper, ChangeGarageModeEvent{helper->mode});
    });
}

}  // namespace Boltwick::Garage

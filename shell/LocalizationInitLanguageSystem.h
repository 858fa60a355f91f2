#pragma once
// Sets the language from the device when its scene starts (the menu scene registers it), and to
// the asked one on SetLanguageEvent; each change refreshes every enabled label.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/LocalizationEvents.h"

namespace Boltwick::Localization {

class LocalizationInitLanguageSystem : public Halcyra::Managers::SystemBase,
                                       public Halcyra::IStart,
                                       public Halcyra::IListen<SetLanguageEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    void OnStart() override;
    void handleCallback(SetLanguageEvent arguments) override;
};

}  // namespace Boltwick::Localization

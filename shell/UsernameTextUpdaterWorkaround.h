#pragma once
// Put on a text label: from its wake until it is destroyed, every UsernameUpdatedEvent writes
// the scene's DataNickname.Value into the label's text (nothing without one of either).
#include "engine/core/Component.h"
#include "framework/events/IListen.h"
#include "shell/ProfileEvents.h"

namespace Boltwick::Profile::UI {

class UsernameTextUpdaterWorkaround : public Engine::Component,
                                      public Halcyra::IListen<Events::UsernameUpdatedEvent> {
public:
    UsernameTextUpdaterWorkaround() = default;
    UsernameTextUpdaterWorkaround(const UsernameTextUpdaterWorkaround&) = default;

    void Awake() override;
    void OnDestroy() override;
    void handleCallback(Events::UsernameUpdatedEvent arguments) override;
};

}  // namespace Boltwick::Profile::UI

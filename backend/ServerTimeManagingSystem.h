#pragma once
// Fetches the time service's time when its scene starts (at registration), as a routine of the
// scene's starter, and again whenever the application regains focus while it is active.
#include <string>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/events/IListen.h"

namespace Boltwick::Other {

class ServerTimeManagingSystem : public Halcyra::Managers::SystemBase,
                                 public Halcyra::IAwake,
                                 public Halcyra::IListen<Halcyra::ApplicationFocusChangedEvent> {
public:
    // The address comes from the setting ServerTimeTool::UrlSetting.
    ServerTimeManagingSystem();
    explicit ServerTimeManagingSystem(std::string url);

    // Starts Init on the running starter; without one (or on an inactive one) nothing is fetched.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Focus regained: Init again. Focus lost: nothing.
    void handleCallback(Halcyra::ApplicationFocusChangedEvent arguments) override;

    // The address of the time service.
    std::string url;

private:
    void Init();
};

}  // namespace Boltwick::Other

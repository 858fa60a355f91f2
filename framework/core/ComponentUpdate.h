#pragma once
// The scene component that forwards the engine's per-frame, fixed-step and after-frame callbacks
// to one update manager. A throw from a tick reaches the engine's callback boundary, which logs it.
#include <memory>

#include "engine/core/Component.h"

namespace Framework::Managers {
class ManagerUpdate;
}

namespace Halcyra {

class ComponentUpdate : public Engine::Component {
public:
    // The manager to drive; the component keeps it alive. Null leaves the callbacks idle.
    void Setup(std::shared_ptr<Framework::Managers::ManagerUpdate> managerUpdate);

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    std::shared_ptr<Framework::Managers::ManagerUpdate> _managerUpdate;
};

}  // namespace Halcyra

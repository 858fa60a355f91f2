#pragma once
// Base of the scene components that show localized text: Init when the object wakes; while
// enabled it follows Localizator::OnLocalize, and it localizes again each time it is enabled.
#include "engine/base/Signal.h"
#include "engine/core/Component.h"

namespace Boltwick::Localization {

class LocalizableComponent : public Engine::Component {
public:
    LocalizableComponent() = default;
    // A copy starts unsubscribed; it subscribes when it is enabled.
    LocalizableComponent(const LocalizableComponent& other) : Engine::Component(other) {}

    virtual void Init() {}
    virtual void Localize() {}
    // What a language change runs.
    void Execute() { Localize(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Connection localizeConnection;
};

}  // namespace Boltwick::Localization

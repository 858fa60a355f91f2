#pragma once
// The framework's own events. Events are plain records passed by value; fields that refer to
// objects share them.
#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Collider;
}

namespace Halcyra::Entities {
class IEntity;
}

namespace Halcyra {

// The application gained or lost focus.
struct ApplicationFocusChangedEvent {
    bool IsFocus = false;
};

struct CollisionEnterEvent {
    std::shared_ptr<Entities::IEntity> Source;
};

struct CollisionStayEvent {
    std::shared_ptr<Entities::IEntity> Source;
};

struct CollisionExitEvent {
    std::shared_ptr<Entities::IEntity> Source;
};

struct TriggerEnterEvent {
    std::shared_ptr<Entities::IEntity> Source;
    Engine::Ref<Engine::Collider> Other;
};

struct TriggerStayEvent {
    std::shared_ptr<Entities::IEntity> Source;
    Engine::Ref<Engine::Collider> Other;
};

struct TriggerExitEvent {
    std::shared_ptr<Entities::IEntity> Source;
    Engine::Ref<Engine::Collider> Other;
};

// Asks for an interstitial ad; one of the callbacks tells how it went.
struct ShowInterstitialAdsEvent {
    std::function<void()> SuccesCallback;
    std::function<void()> CancelCallback;
};

}  // namespace Halcyra

namespace Coloring {

// Sent on an entity's bus to recolour it.
struct ChangeColorEvent {
    Engine::Color Value;
};

}  // namespace Coloring

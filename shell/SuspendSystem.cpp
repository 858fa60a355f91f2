/*
 * Listens for AnotherSessionStartedEvent between activation and deactivation, and answers it in
 * two steps: scaled time stops, then the input dispatchers go off. Both are needed, because a zero
 * time scale does not by itself stop input.
 */
#include "shell/SuspendSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Backend::Systems {

using Halcyra::Extensions::EventsExtensions;

void SuspendSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AnotherSessionStartedEvent>(this);
}

void SuspendSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AnotherSessionStartedEvent>(this);
}

void SuspendSystem::handleCallback(AnotherSessionStartedEvent) {
    Engine::Time::SetTimeScale(0.0f);
    for (Engine::EventSystem* dispatcher : Engine::Find::Everywhere<Engine::EventSystem>())
        dispatcher->SetEnabled(false);
}

}  // namespace Boltwick::Backend::Systems

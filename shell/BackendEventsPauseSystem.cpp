/*
 * Routes two of the four connection events into one Pause call, which looks the race interface up
 * each time instead of keeping a pointer to it.
 */
#include "shell/BackendEventsPauseSystem.h"

#include "engine/core/Scene.h"
#include "racing/model/RaceUI.h"

namespace Boltwick::Backend::Systems {

void BackendEventsPauseSystem::handleCallback(OfflineEvent) {
    Pause();
}

void BackendEventsPauseSystem::handleCallback(OnlineEvent) {}

void BackendEventsPauseSystem::handleCallback(AnotherSessionStartedEvent) {}

void BackendEventsPauseSystem::handleCallback(DownEvent) {
    Pause();
}

void BackendEventsPauseSystem::Pause() {
    if (auto* raceUI = Engine::Find::FirstOfType<::RaceUI>()) raceUI->Pause(true);
}

}  // namespace Boltwick::Backend::Systems

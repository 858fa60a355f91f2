/*
 * Feeds Localizator its language from two sources: the device when the scene starts, and
 * SetLanguageEvent between Activate and Deactivate. The last one to arrive wins, so each scene
 * start puts the device's language back over one asked for earlier.
 */
#include "shell/LocalizationInitLanguageSystem.h"

#include "engine/base/Application.h"
#include "framework/events/EventsExtensions.h"
#include "shell/Localizator.h"

namespace Boltwick::Localization {

using Halcyra::Extensions::EventsExtensions;

void LocalizationInitLanguageSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<SetLanguageEvent>(this);
}

void LocalizationInitLanguageSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<SetLanguageEvent>(this);
}

void LocalizationInitLanguageSystem::OnStart() {
    Localizator::SetLanguage(Engine::Application::DeviceLanguage());
}

void LocalizationInitLanguageSystem::handleCallback(SetLanguageEvent arguments) {
    Localizator::SetLanguage(arguments.Value);
}

}  // namespace Boltwick::Localization

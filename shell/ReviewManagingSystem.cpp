/*
 * Turns each ReviewShowEvent into a call that opens the store page; listening starts in Activate
 * and ends in Deactivate.
 */
#include "shell/ReviewManagingSystem.h"

#include <string>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Review {

using Halcyra::Extensions::EventsExtensions;

void ReviewManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<ReviewShowEvent>(this);
}

void ReviewManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<ReviewShowEvent>(this);
}

void ReviewManagingSystem::handleCallback(ReviewShowEvent) {
    // The setting is read at each event, not kept from activation, so the address in force at that
    // moment is used.
    const std::string url = Engine::Application::Setting(StorePageSetting);
    if (url.empty()) {
        Engine::Log::Warning("[ReviewManagingSystem] no store page address is set");
        return;
    }
    Engine::Application::OpenURL(url);
}

}  // namespace Boltwick::Review

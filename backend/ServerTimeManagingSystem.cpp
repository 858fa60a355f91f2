#include "backend/ServerTimeManagingSystem.h"

#include <exception>
#include <utility>

#include "backend/ServerTimeTool.h"
#include "engine/base/Application.h"
#include "engine/tasks/Routines.h"
#include "framework/core/Starter.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Other {

using Halcyra::Extensions::EventsExtensions;

ServerTimeManagingSystem::ServerTimeManagingSystem()
    : ServerTimeManagingSystem(Engine::Application::Setting(ServerTimeTool::UrlSetting)) {}

ServerTimeManagingSystem::ServerTimeManagingSystem(std::string url) : url(std::move(url)) {}

void ServerTimeManagingSystem::OnAwake() {
    Init();
}

void ServerTimeManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Halcyra::ApplicationFocusChangedEvent>(this);
}

void ServerTimeManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Halcyra::ApplicationFocusChangedEvent>(this);
}

void ServerTimeManagingSystem::handleCallback(Halcyra::ApplicationFocusChangedEvent arguments) {
    if (arguments.IsFocus) Init();
}

void ServerTimeManagingSystem::Init() {
    try {
        // The routine belongs to the starter's object and ends with its scene.
        Engine::StartRoutine(Halcyra::Starters::Starter::Instance(),
                             [address = url]() -> Engine::Task<void> { co_await ServerTimeTool::GetServerTime(address); });
    } catch (const std::exception&) {
        // No running starter, or one whose object is inactive: the clock keeps the phone's time.
    }
}

}  // namespace Boltwick::Other

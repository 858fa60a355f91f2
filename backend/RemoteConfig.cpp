#include "backend/RemoteConfig.h"

#include "backend/datamodel/RemoteConfig.h"
#include "engine/core/Scene.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

using HTTP::HTTPv2;

void RemoteConfig::RegisterStartupHook() {
    Engine::SceneManager::AddStartupHook(&RemoteConfig::Initialize);
}

void RemoteConfig::Initialize() {
    // Nobody waits for the settings: a failure other than a refusal is logged when the task ends.
    Apply().Forget();
}

Engine::Task<void> RemoteConfig::Apply() {
    DataModel::RemoteConfig::HTTPConfig config;
    try {
        config = co_await HTTPv2::GET<DataModel::RemoteConfig::HTTPConfig>(Route);
    } catch (const HTTP::ApiException&) {
        // The backend keeps its settings to itself: the defaults stay.
        co_return;
    }
    // A member the answer lacks reads as 0 and so changes nothing.
    if (config.attempts >= 1) HTTPv2::SetAttempts(config.attempts);
    if (config.timeout >= 1) HTTPv2::SetTimeout(config.timeout);
    if (config.retry_delay > 0) HTTPv2::SetRetryDelay(config.retry_delay);
}

}  // namespace Boltwick::Backend

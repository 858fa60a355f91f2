/*
 * Connects the messaging client's token event to a POST to the backend. The hook adds its token
 * handler before it starts PushMessaging, so the first token already finds a listener.
 */
#include "backend/Push.h"

#include <exception>
#include <iostream>
#include <utility>

#include "backend/PushMessaging.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/PushMessagingClient.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

using HTTP::HTTPv2;

void Push::RegisterStartupHook() {
    Engine::SceneManager::AddStartupHook(&Push::Initialize);
}

void Push::Initialize() {
    // The client hands tokens over on the main loop, whatever thread the phone used.
    Engine::Services::PushMessagingClient::TokenReceived().Add(
        [](const std::string& token) { SendToBackend(token); });
    // Caught here so that a client that cannot start does not throw out of the start-up hook.
    try {
        PushMessaging::Initialize();
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
}

void Push::SendToBackend(const std::string& token) {
    // HasSetting is asked first, so Setting is called only for a name that exists.
    const std::string route =
        Engine::Application::HasSetting(RouteSetting) ? Engine::Application::Setting(RouteSetting) : "";
    // An absent setting and an empty one end here alike.
    if (route.empty()) {
        Engine::Log::Error(std::string("[Push] no \"") + RouteSetting + "\" setting: the push token is not sent");
        return;
    }
    HTTPv2::POST<HTTP::Void>(route, std::pair{"token", token}).Forget();
}

}  // namespace Boltwick::Backend

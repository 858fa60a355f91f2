#pragma once
// A device against the real backend server in this process, reached through a fault server that
// forwards every request (so the test sees each request as it went out), with the first scene's
// start-up hooks run the way the engine runs them.
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "backend/datamodel/DataModel.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/core/Scene.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "testing/FaultServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

// Left behind by <resolv.h> through cpp-httplib; it would rename HTTPv2::DELETE.
#undef DELETE

namespace Boltwick::Backend::Testing {

// Loads an empty first scene: every start-up hook registered so far runs, once per process.
inline void RunStartupHooks() {
    Engine::SceneManager::Register(0, "First", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene(0);
}

class ForwardedBackend : public ::testing::Test {
protected:
    using Options = Server::ServerOptions;

    explicit ForwardedBackend(Options options = Server::Testing::InProcessServer::DefaultOptions())
        : backend(std::move(options)) {
        proxy.SetFallback(Engine::Testing::FaultServer::Reply::Forward("http://127.0.0.1:" +
                                                                       std::to_string(backend.Port())));
        Engine::Application::SetSetting(HTTP::HTTPv2::UrlSetting, proxy.Url("/"));
    }

    // A new account made on the server by a plain client; its header value ("Token ...").
    std::string RegisterAccount() {
        namespace DM = DataModel;
        const std::string email = Engine::NewGuidString() + "@mail.test";
        const std::string password = Engine::NewGuidString();
        const auto response = backend.Client()->Post(
            "/auth/registration/", DM::ToJson(DM::Auth::Registration{email, email, password, password}),
            "application/json");
        if (!response || response->status != 201) {
            ADD_FAILURE() << "the registration was refused";
            return {};
        }
        return "Token " + DM::FromJson<DM::Auth::Token>(response->body).token;
    }

    // Frames for a while, so that whatever was going to be sent has gone and come back.
    void Settle(double seconds = 0.4) {
        loop.StepUntil([] { return false; }, seconds);
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    Server::Testing::InProcessServer backend;
    Engine::Testing::FaultServer proxy;
};

}  // namespace Boltwick::Backend::Testing

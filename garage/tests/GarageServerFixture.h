#pragma once
// The garage test scene against the real backend in this process: a fresh data folder, the
// stepped loop, the client pointed at the server, and a new player registered on demand.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

#include "backend/datamodel/DataModel.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/tasks/Task.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"
#include "testing/garage/GarageTestScene.h"

namespace GarageTesting {

class GarageServerFixture : public ::testing::Test {
protected:
    // Steps the loop until the task ends (30 s at most) and gives its result.
    template <class T>
    T Await(Engine::Task<T> task) {
        if (!loop.StepUntil([&] { return task.IsCompleted(); }, 30)) throw std::runtime_error("the request did not end");
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }

    // A new player of the backend, the client's account from now on.
    void Register(const std::string& username = "player") {
        using Boltwick::Backend::HTTP::HTTPv2;
        namespace DM = Boltwick::Backend::DataModel;
        const std::string password = Engine::NewGuidString();
        HTTPv2::SetToken(std::nullopt);
        const auto token = Await(HTTPv2::POST<DM::Auth::Token>(
            "auth/registration/",
            DM::Auth::Registration{Engine::NewGuidString() + "@mail.test", username, password, password}, true));
        HTTPv2::SetToken("Token " + token.token);
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    Boltwick::Server::Testing::InProcessServer backend;
    bool configured = [this] {
        Engine::Application::SetSetting(Boltwick::Backend::HTTP::HTTPv2::UrlSetting, backend.BaseUrl());
        return true;
    }();
    Boltwick::Testing::GarageTestScene scene;
};

}  // namespace GarageTesting

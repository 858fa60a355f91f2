// The boot registers the account's start-up refresh: a token stored by an earlier run is
// confirmed with the real backend once the first scene starts.
#include <gtest/gtest.h>

#include <string>

#include "backend/Auth.h"
#include "backend/datamodel/Auth.h"
#include "backend/datamodel/Wire.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/storage/CredentialStore.h"
#include "game/Boot.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Backend::Auth;
using Boltwick::Backend::HTTP::HTTPv2;
namespace DM = Boltwick::Backend::DataModel;

class AuthBoot : public ::testing::Test {
protected:
    // An account made by a plain client of the server, as an earlier run of the game made it.
    std::string RegisterElsewhere() {
        const std::string email = Engine::NewGuidString() + "@mail.test";
        const std::string password = Engine::NewGuidString();
        const auto response = backend.Client()->Post(
            "/auth/registration/", DM::ToJson(DM::Auth::Registration{email, email, password, password}),
            "application/json");
        if (!response || response->status != 201) return {};
        return DM::FromJson<DM::Auth::Token>(response->body).token;
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    Boltwick::Server::Testing::InProcessServer backend;
    bool configured = [this] {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, backend.BaseUrl());
        return true;
    }();
};

TEST_F(AuthBoot, AStoredTokenIsConfirmedWhenTheFirstSceneStarts) {
    const std::string token = RegisterElsewhere();
    ASSERT_FALSE(token.empty());
    Engine::CredentialStore::Set(Auth::TOKEN_KEY, token);
    Boltwick::Game::Boot();
    EXPECT_EQ(Auth::registered(), false) << "set as scene 0 starts";
    ASSERT_TRUE(loop.StepUntil([] { return Auth::authenticated().has_value(); }, 30));
    EXPECT_EQ(Auth::authenticated(), true);
    EXPECT_EQ(HTTPv2::token(), "Token " + token);
}

}  // namespace

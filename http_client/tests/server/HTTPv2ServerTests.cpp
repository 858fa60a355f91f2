// HTTPv2 against the real backend server in this process, over loopback: each front door's
// happy path, a real "another session", and a purchase whose answer was lost, retried and
// applied once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "../ClientTestSupport.h"
#include "backend/datamodel/DataModel.h"
#include "engine/compression/Compression.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "testing/FaultServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

// Left behind by <resolv.h> through cpp-httplib; it would rename HTTPv2::DELETE.
#undef DELETE

namespace Boltwick::Backend::HTTP {
namespace {

using namespace Testing;
using Engine::Testing::FaultServer;
namespace DM = DataModel;

// Straight to the backend, or through a link that passes everything on unless told otherwise.
template <bool ThroughLink>
class ServerClientTest : public ::testing::Test {
protected:
    ServerClientTest() { HTTPv2::SetRetryDelay(0.05f); }

    // The backend's address without the final "/".
    std::string Upstream() const {
        std::string url = backend.BaseUrl();
        url.pop_back();
        return url;
    }

    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The task's value once it ends; a failure fails the test.
    template <class T>
    T Await(Engine::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); })) << "the request did not end";
        if (!task.IsCompleted()) throw std::runtime_error("the request did not end");
        return task.Result();
    }
    // A new account, as the login scene makes one; its token becomes the client's.
    std::string Register() {
        const std::string password = Engine::NewGuidString();
        const std::string email = Engine::NewGuidString() + "@mail.test";
        const auto token = Await(HTTPv2::POST<DM::Auth::Token>(
            "auth/registration/", DM::Auth::Registration{email, "racer-" + email.substr(0, 8), password, password},
            true));
        EXPECT_FALSE(token.token.empty());
        HTTPv2::SetToken("Token " + token.token);
        email_ = email;
        password_ = password;
        return token.token;
    }
    std::int32_t FirstCarId() {
        const auto data = Await(HTTPv2::GET<DM::Data>("api/data/"));
        EXPECT_FALSE(data.cars.empty());
        return data.cars.empty() ? 1 : data.cars[0].id;
    }
    std::vector<DM::User::Car> Cars() { return Await(HTTPv2::GET<DM::Array<DM::User::Car>>("api/userdata/cars/")).array; }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    Server::Testing::InProcessServer backend;
    FaultServer link;
    bool configured = [this] {
        link.SetFallback(FaultServer::Reply::Forward(Upstream()));
        Engine::Application::SetSetting(HTTPv2::UrlSetting, ThroughLink ? link.Url("/") : backend.BaseUrl());
        return true;
    }();
    StateRecorder states;
    std::string email_;
    std::string password_;
};

using ServerClient = ServerClientTest<false>;
using LinkedServerClient = ServerClientTest<true>;

TEST_F(ServerClient, EveryFrontDoorReachesTheBackend) {
    // POST, unauthenticated: a token.
    Register();

    // GET of a record (gzip on the wire), of a bare integer, of a top-level array.
    const auto profile = Await(HTTPv2::GET<DM::Profile>("api/profile/"));
    EXPECT_GT(profile.soft_money, 0);
    EXPECT_EQ(Await(HTTPv2::GET<std::int32_t>("api/profile/soft_money/")), profile.soft_money);
    const auto carsBefore = Cars();

    // PATCH with a pair body.
    Await(HTTPv2::PATCH<DM::Void>("api/profile/", std::pair{"soft_money", 1234}));
    EXPECT_EQ(Await(HTTPv2::GET<std::int32_t>("api/profile/soft_money/")), 1234);

    // POST, authenticated, answered with the new instance id.
    const std::int32_t carId = FirstCarId();
    const auto instance = Await(HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{"car_id", carId}));
    auto cars = Cars();
    ASSERT_EQ(cars.size(), carsBefore.size() + 1);
    EXPECT_TRUE(std::any_of(cars.begin(), cars.end(), [&](const auto& c) { return c.id == instance && c.car == carId; }));

    // POST of a record, then GET_STATIC of the packed trajectory it stored.
    const std::string packed = Engine::Compression::Base64Encode(
        Engine::Compression::LzmaEncode(Engine::Compression::AsBytes("0.0;1.0;2.0")));
    DM::Ghost::Out run;
    run.location = DM::Location::City;
    run.mode = DM::Mode::Sprint;
    run.track = 2;
    run.car = instance;
    run.value = 61000;
    run.data = packed;
    const auto ghost = Await(HTTPv2::POST<DM::Ghost>("api/ghosts/", run));
    ASSERT_FALSE(ghost.uuid.empty());
    EXPECT_EQ(Await(HTTPv2::GET_STATIC("ghosts/" + ghost.uuid)), packed);

    // DELETE with a pair body, answered 204.
    Await(HTTPv2::DELETE<DM::Void>("api/purchase/", std::pair{"car", instance}));
    EXPECT_EQ(Cars().size(), carsBefore.size());

    EXPECT_EQ(HTTPv2::state(), S::Online);
    EXPECT_EQ(states.Seen(), std::vector<S>{S::Online});
}

TEST_F(ServerClient, TokenEndedByALoginElsewhereIsAnotherSession) {
    Register();
    Await(HTTPv2::GET<DM::Profile>("api/profile/"));
    // The same account logs in on another device: the server ends this device's session.
    auto other = backend.Client();
    const auto login = other->Post("/auth/login/", DM::ToJson(DM::Auth::Login{email_, password_}), "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200);

    auto task = HTTPv2::GET<DM::Profile>("api/profile/");
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    const auto error = FailureAs<ApiException>(task);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 401);
    EXPECT_NE(error->body.find("Invalid token"), std::string::npos);
    EXPECT_EQ(HTTPv2::state(), S::AnotherSession);
}

TEST_F(LinkedServerClient, PurchaseWhoseAnswerWasLostIsAppliedOnce) {
    Register();
    const std::int32_t carId = FirstCarId();
    const auto carsBefore = Cars();
    // The link loses the purchase's answer after the backend has applied it.
    link.Enqueue(FaultServer::Reply::Forward(Upstream(), true));
    const auto instance = Await(HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{"car_id", carId}));

    const auto cars = Cars();
    EXPECT_EQ(cars.size(), carsBefore.size() + 1) << "the retried purchase was applied twice";
    EXPECT_TRUE(std::any_of(cars.begin(), cars.end(), [&](const auto& c) { return c.id == instance; }));
    std::vector<FaultServer::Received> purchases;
    for (const auto& r : link.Requests())
        if (r.Method == "POST" && r.Path == "/api/purchase/") purchases.push_back(r);
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_FALSE(purchases[0].Header("Idempotency-Key").empty());
    EXPECT_EQ(purchases[0].Header("Idempotency-Key"), purchases[1].Header("Idempotency-Key"));
    EXPECT_EQ(states.Seen(), (std::vector<S>{S::Online, S::Retry, S::Online}));
}

}  // namespace
}  // namespace Boltwick::Backend::HTTP

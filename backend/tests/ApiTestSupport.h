#pragma once
// Fixtures of the backend tests:
//  - ScriptedBackend: the client on a scripted transport, answers chosen per URL
//  - ServerBackend: the real backend server in this process, accounts registered over HTTP, and a
//    transport that records what goes out before passing it on
//  - FailureAs, EndsOnMain: reading a task's failure, and on which thread its awaiter resumed
#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/datamodel/DataModel.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/tasks/Task.h"
#include "http_client/HTTPv2.h"
#include "server/testing/InProcessServer.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

// Left behind by <resolv.h> through cpp-httplib; it would rename HTTPv2::DELETE.
#undef DELETE

namespace Boltwick::Backend::Testing {

namespace DM = DataModel;
using HTTP::HTTPv2;
using Reply = Engine::ScriptedWebTransport::Reply;

// The task's failure as E, or nullopt (with a test failure) when it ended otherwise or is pending.
template <class E, class T>
std::optional<E> FailureAs(const Engine::Task<T>& task) {
    if (!task.IsCompleted()) {
        ADD_FAILURE() << "the task has not ended";
        return std::nullopt;
    }
    const std::exception_ptr error = task.Exception();
    if (!error) {
        ADD_FAILURE() << "the task succeeded";
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the task failed with another error: " << e.what();
    }
    return std::nullopt;
}

// Awaits the task and answers whether the awaiter went on on the main thread, whatever the
// task's outcome.
template <class T>
Engine::Task<bool> EndsOnMain(Engine::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
    co_return Engine::IsMainThread();
}

// The client on a scripted transport. Replies are chosen by the URL without the base: a route
// set with Answer() gets its reply every time; anything else is a 404.
class ScriptedBackend : public ::testing::Test {
protected:
    static constexpr const char* Base = "https://backend.test/";

    ScriptedBackend() {
        Engine::SetDefaultWebTransport(transport);
        HTTPv2::SetToken("Token abc");
        transport->SetResponder([this](const Engine::WebTransfer& t) {
            startedOnMain.push_back(Engine::IsMainThread());
            const std::string route = t.Url.substr(std::string(Base).size());
            const auto it = answers.find(route);
            return it != answers.end() ? it->second : Reply::Answer(404, R"({"detail":"Not found."})");
        });
    }
    ~ScriptedBackend() override { Engine::SetDefaultWebTransport(nullptr); }

    void Answer(const std::string& route, Reply reply) { answers[route] = std::move(reply); }
    void Answer(const std::string& route, std::string body) { answers[route] = Reply::Answer(200, std::move(body)); }

    // The routes sent so far, in order, without the base URL.
    std::vector<std::string> Routes() const {
        std::vector<std::string> out;
        for (const auto& t : transport->Transfers()) out.push_back(t.Url.substr(std::string(Base).size()));
        return out;
    }
    const std::vector<Engine::WebTransfer>& Sent() const { return transport->Transfers(); }

    // Steps frames (the workers need real time too) until the task ends.
    template <class T>
    bool Finish(const Engine::Task<T>& task, double wallSeconds = 20) {
        return loop.StepUntil([&] { return task.IsCompleted(); }, wallSeconds);
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Engine::ScriptedWebTransport> transport = std::make_shared<Engine::ScriptedWebTransport>();
    std::map<std::string, Reply> answers;
    // For every transfer, whether it was started on the main thread.
    std::vector<bool> startedOnMain;
    // Before anything touches the client: it reads the base URL at first use.
    bool configured = [] {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, Base);
        return true;
    }();
};

// Passes every transfer on to the transport that was the default when it was made, and keeps the
// URLs (without the base) of what went out.
class RecordingTransport final : public Engine::IWebTransport {
public:
    RecordingTransport(std::string base, std::shared_ptr<Engine::IWebTransport> inner)
        : base_(std::move(base)), inner_(std::move(inner)) {}
    uint64_t Start(Engine::WebTransfer transfer, Done done) override {
        const bool ours = transfer.Url.rfind(base_, 0) == 0;
        routes_.push_back(std::string(Engine::WebVerbName(transfer.Verb)) + " " +
                          (ours ? transfer.Url.substr(base_.size()) : transfer.Url));
        ++*inFlight_;
        return inner_->Start(std::move(transfer), [inFlight = inFlight_, done = std::move(done)](Engine::WebResult r) {
            --*inFlight;
            done(std::move(r));
        });
    }
    void Cancel(uint64_t id) override { inner_->Cancel(id); }
    // "VERB route" of every transfer started, in order.
    const std::vector<std::string>& Routes() const { return routes_; }
    void Clear() { routes_.clear(); }
    // Transfers started whose answer has not come back yet.
    int InFlight() const { return *inFlight_; }

private:
    std::string base_;
    std::shared_ptr<Engine::IWebTransport> inner_;
    std::vector<std::string> routes_;
    std::shared_ptr<std::atomic<int>> inFlight_ = std::make_shared<std::atomic<int>>(0);
};

// The real backend in this process, reached through HTTPv2 over loopback.
class ServerBackend : public ::testing::Test {
protected:
    struct Account {
        std::string token;  // the whole header value
        std::string username;
        std::int32_t car = 0;  // instance id of a car it bought, when asked for one
    };

    ServerBackend() {
        HTTPv2::SetRetryDelay(0.05f);
        Engine::SetDefaultWebTransport(recorder);
    }
    ~ServerBackend() override { Engine::SetDefaultWebTransport(nullptr); }

    template <class T>
    bool Finish(const Engine::Task<T>& task, double wallSeconds = 30) {
        return loop.StepUntil([&] { return task.IsCompleted(); }, wallSeconds);
    }
    // The task's value once it ends; a failure or a time-out fails the test (by throwing).
    template <class T>
    T Await(Engine::Task<T> task) {
        if (!Finish(task)) throw std::runtime_error("the request did not end");
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }

    // A new account, its token the client's from now on; with buyCar, it owns one car of the
    // catalogue (the catalogue id), whose instance id is kept.
    Account Register(const std::string& username, std::int32_t buyCar = 0) {
        const std::string password = Engine::NewGuidString();
        const std::string email = Engine::NewGuidString() + "@mail.test";
        HTTPv2::SetToken(std::nullopt);
        const auto token = Await(HTTPv2::POST<DM::Auth::Token>(
            "auth/registration/", DM::Auth::Registration{email, username, password, password}, true));
        Account account{"Token " + token.token, username, 0};
        Use(account);
        if (buyCar != 0)
            account.car = Await(HTTPv2::POST<std::int32_t>("api/purchase/", std::pair{"car_id", buyCar}));
        return account;
    }
    // Makes the account's token the client's.
    void Use(const Account& account) { HTTPv2::SetToken(account.token); }
    // Ends the "process" and starts another on the same device and data folder. The server is
    // stopped meanwhile, so none of its threads reads the engine's clock while the context ends.
    void RestartApp() {
        backend.Stop();
        Engine::Testing::ResetEngine();
        // The log's sinks went with the old context.
        restartedLog.emplace();
        backend.Restart();
        Engine::Application::SetSetting(HTTPv2::UrlSetting, backend.BaseUrl());
        HTTPv2::SetRetryDelay(0.05f);
        recorder = std::make_shared<RecordingTransport>(backend.BaseUrl(), Engine::DefaultWebTransport());
        Engine::SetDefaultWebTransport(recorder);
    }
    // Steps until a transfer "VERB route..." has gone out and every transfer has come back: the
    // request of a started operation, which nobody can await.
    bool Answered(const std::string& verbRoute, double wallSeconds = 30) {
        return loop.StepUntil(
            [&] {
                if (recorder->InFlight() != 0) return false;
                for (const auto& r : recorder->Routes())
                    if (r.rfind(verbRoute, 0) == 0) return true;
                return false;
            },
            wallSeconds);
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    Server::Testing::InProcessServer backend;
    bool configured = [this] {
        Engine::Application::SetSetting(HTTPv2::UrlSetting, backend.BaseUrl());
        return true;
    }();
    std::shared_ptr<RecordingTransport> recorder =
        std::make_shared<RecordingTransport>(backend.BaseUrl(), Engine::DefaultWebTransport());
    // What is logged after RestartApp.
    std::optional<Engine::Testing::LogCapture> restartedLog;
};

}  // namespace Boltwick::Backend::Testing

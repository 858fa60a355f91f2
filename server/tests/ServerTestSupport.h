/*
 * Every test gets its own server and client, built in SetUp and dropped in TearDown. The request
 * helpers turn an optional token into a header through Auth, send over the shared client_ and hand
 * the result to Read, which fills an Answer with plain text whether or not the body came
 * compressed. Register, Login and Buy build on Post and return a token or id for later calls. A
 * missing answer or unexpected status is recorded as a test failure without ending the test.
 */
#pragma once
// A test fixture with a running in-process server and small request helpers over real HTTP.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <httplib.h>

#include "engine/compression/Compression.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "server/testing/InProcessServer.h"
#include "testing/LogCapture.h"

namespace Boltwick::Server::Tests {

struct Answer {
    int status = 0;
    std::string body;  // unpacked when it came gzip-compressed
    bool gzipped = false;
    httplib::Headers headers;

    Engine::Json::Value Json() const { return Engine::Json::Parse(body); }
    // Names match in any case, as httplib::Headers compares them. An absent header and an empty
    // one both give an empty string.
    std::string Header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the server's start-up lines off the test output.
        logs_ = std::make_unique<Engine::Testing::LogCapture>();
        server_ = std::make_unique<Testing::InProcessServer>();
        client_ = server_->Client();
    }
    void TearDown() override {
        // The client goes before the server it talks to, and the log capture goes last so that
        // lines logged while stopping are caught too.
        client_.reset();
        server_.reset();
        Engine::Clock::Reset();
        logs_.reset();
    }

    // Restart keeps this object, so the reference stays valid until TearDown.
    Testing::InProcessServer& Server() { return *server_; }
    // Reconnects after a restart.
    void Restart() {
        // Settings a test made on client_ are lost here, since a new client replaces it.
        client_.reset();
        server_->Restart();
        client_ = server_->Client();
    }

    static Answer Read(const httplib::Result& result) {
        Answer a;
        // False only when no response arrived at all; a 404 is still a result. The status then
        // stays 0.
        if (!result) {
            ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
            return a;
        }
        a.status = result->status;
        a.headers = result->headers;
        a.gzipped = result->get_header_value("Content-Encoding") == "gzip";
        // The copied headers still describe the packed body, so a Content-Length there need not
        // match body.size().
        a.body = a.gzipped ? Engine::Compression::ToString(
                                 Engine::Compression::GzipInflate(Engine::Compression::AsBytes(result->body)))
                           : result->body;
        return a;
    }

    static httplib::Headers Auth(const std::string& token, httplib::Headers extra = {}) {
        // An empty token sends the request anonymously. Since emplace adds without replacing, an
        // Authorization already in extra is kept beside this one.
        if (!token.empty()) extra.emplace("Authorization", "Token " + token);
        return extra;
    }

    Answer Get(const std::string& path, const std::string& token = "", httplib::Headers extra = {}) {
        return Read(client_->Get(path.c_str(), Auth(token, std::move(extra))));
    }
    Answer Post(const std::string& path, const std::string& body, const std::string& token = "",
                httplib::Headers extra = {}) {
        return Read(client_->Post(path.c_str(), Auth(token, std::move(extra)), body, "application/json"));
    }
    Answer Patch(const std::string& path, const std::string& body, const std::string& token = "",
                 httplib::Headers extra = {}) {
        return Read(client_->Patch(path.c_str(), Auth(token, std::move(extra)), body, "application/json"));
    }
    Answer Delete(const std::string& path, const std::string& body, const std::string& token = "",
                  httplib::Headers extra = {}) {
        return Read(client_->Delete(path.c_str(), Auth(token, std::move(extra)), body, "application/json"));
    }

    // Registers an account the way the game does (the e-mail doubles as user name) and returns
    // its token.
    std::string Register(const std::string& email, const std::string& password = "correct horse") {
        const auto body = Engine::Json::DumpCompact(Engine::Json::Value{
            {"email", email}, {"username", email}, {"password1", password}, {"password2", password}});
        const auto a = Post("/auth/registration/", body);
        EXPECT_EQ(a.status, 201) << a.body;
        // After a failure the empty token makes later calls anonymous, because Auth adds no header
        // for it.
        return a.status == 201 ? a.Json().value("token", std::string()) : std::string();
    }

    std::string Login(const std::string& email, const std::string& password = "correct horse") {
        const auto a =
            Post("/auth/login/",
                 Engine::Json::DumpCompact(Engine::Json::Value{{"email", email}, {"password", password}}));
        EXPECT_EQ(a.status, 200) << a.body;
        return a.status == 200 ? a.Json().value("token", std::string()) : std::string();
    }

    // A trajectory text packed as the game uploads it: LZMA with its 13-byte header, in Base64.
    static std::string Pack(const std::string& text) {
        return Engine::Compression::Base64Encode(
            Engine::Compression::LzmaEncode(Engine::Compression::AsBytes(text)));
    }

    // Buys a catalogue thing and returns the instance id.
    int Buy(const std::string& token, const std::string& key, int id) {
        // Key "item" and id 7 give {"item":7}. The key is not escaped, so it must need no JSON
        // escaping.
        const auto a = Post("/api/purchase/", "{\"" + key + "\":" + std::to_string(id) + "}", token);
        EXPECT_EQ(a.status, 201) << a.body;
        // The answer is a bare number, not an object; std::stoi throws if the body does not start
        // with one.
        return a.status == 201 ? std::stoi(a.body) : 0;
    }

    std::unique_ptr<Engine::Testing::LogCapture> logs_;
    std::unique_ptr<Testing::InProcessServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace Boltwick::Server::Tests

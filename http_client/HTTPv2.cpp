#include "http_client/HTTPv2.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/compression/Compression.h"
#include "engine/base/Application.h"
#include "engine/base/ContextLocal.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/net/WebRequest.h"
#include "engine/tasks/Awaitables.h"

namespace Boltwick::Backend::HTTP {

namespace {

using State = HTTPv2::State;

std::string ReadUrl() {
    std::string url = Engine::Application::Setting(HTTPv2::UrlSetting);
    // The address itself is not logged: it may carry credentials.
    if (url.empty()) {
        Engine::Log::Error(fmt::format("[HTTP] the setting {} is empty: no request can reach the backend",
                                       HTTPv2::UrlSetting));
        return url;
    }
    if (const auto problem = Engine::WebUrlProblem(url); !problem.empty())
        Engine::Log::Error(fmt::format("[HTTP] the setting {} cannot be used: {}", HTTPv2::UrlSetting, problem));
    if (url.back() != '/') {
        Engine::Log::Warning(fmt::format("[HTTP] the setting {} does not end in \"/\"; one is added", HTTPv2::UrlSetting));
        url += '/';
    }
    return url;
}

// The client's state: made on first use in each engine context and ended with it.
struct Statics {
    Statics();
    float retryDelay = 0.5f;
    std::int32_t timeout = 5;
    std::int32_t attempts = 5;
    State state = State::None;
    std::optional<std::string> token;
    std::string url;
    Engine::Signal<> stateChanged;
    Engine::WaitUntil waitUntilTokenIsNotNull;
};

Statics& S() {
    return Engine::ContextLocal<Statics>();
}

Statics::Statics()
    : url(ReadUrl()), waitUntilTokenIsNotNull([] { return S().token.has_value(); }) {}

const char* StateName(State state) {
    switch (state) {
        case State::None: return "None";
        case State::Online: return "Online";
        case State::Offline: return "Offline";
        case State::Down: return "Down";
        case State::AnotherSession: return "AnotherSession";
        case State::Retry: return "Retry";
    }
    return "unknown";
}

void SetState(State value) {
    auto& s = S();
    if (s.state == value) return;
    s.state = value;
    Engine::Log::Info(fmt::format("[HTTP] connection state: {}", StateName(value)));
    s.stateChanged.Raise();
}

// Answer bytes to text: gzip (by its magic, whatever the headers say) unpacked, then UTF-8.
std::string Encode(const std::string& bytes) {
    if (bytes.empty()) return {};
    const auto view = Engine::Compression::AsBytes(bytes);
    if (Engine::Compression::HasGzipMagic(view))
        return Engine::Utf8::ToText(Engine::Compression::ToString(Engine::Compression::GzipInflate(view)));
    return Engine::Utf8::ToText(bytes);
}

// A top-level array becomes {"array":[...]} so that Array<T> can read it.
std::string WrapArray(std::string text) {
    if (!text.empty() && text.front() == '[' && text.back() == ']') return "{\"array\":" + text + "}";
    return text;
}

}  // namespace

Engine::Task<std::string> HTTPv2::GET_STATIC(std::string path) {
    return Request<std::string>(Engine::WebVerb::Get, "static/" + path, {}, false, true);
}

Engine::Task<std::string> HTTPv2::Exchange(Engine::WebVerb verb, std::string route, std::optional<std::string> bytes,
                                           bool gzip, bool unauthenticated) {
    const std::string request = fmt::format("{} {}", Engine::WebVerbName(verb), route);
    const std::string fullUrl = url() + route;
    // The session this request belongs to: the token of now, or else the first one it is sent under.
    std::optional<std::string> session = token();
    // One key for every attempt, so the server applies a retried POST once.
    const std::string idempotencyKey = verb == Engine::WebVerb::Post ? Engine::NewGuidString() : std::string();

    if (!unauthenticated) co_await S().waitUntilTokenIsNotNull;
    if (!session) session = token();

    const Engine::Delay retryDelayTask(retryDelay(), Engine::TimeClock::Unscaled);
    std::int32_t failures = 0;
    for (;;) {
        if (token() != session) {
            // Sending under the new token would act for another account, and its 401 would
            // freeze the game as "another session".
            Engine::Log::Warning(fmt::format("[HTTP] {} is dropped: the account changed before it was sent", request));
            throw SessionChangedException(fmt::format("[HTTP] {} was not sent: the account changed", request));
        }

        Engine::WebResult result;
        {
            // Disposed when the attempt ends, whatever its outcome.
            Engine::WebRequest web(verb, fullUrl);
            if (bytes) web.SetUploadBytes(*bytes);
            web.SetTimeout(timeout());
            if (bytes) web.SetRequestHeader("Content-Type", "application/json");
            if (session && !session->empty()) web.SetRequestHeader("Authorization", *session);
            if (gzip) web.SetRequestHeader("Accept-Encoding", "gzip");
            web.SetRequestHeader("Accept-Language",
                                 Engine::Application::DeviceLanguage() == Engine::SystemLanguage::Russian ? "ru" : "en");
            if (!idempotencyKey.empty()) web.SetRequestHeader("Idempotency-Key", idempotencyKey);
            result = co_await web.Send();
        }

        if (result.IsNoAnswer()) {
            ++failures;
            SetState(failures > attempts() ? State::Offline : State::Retry);
            co_await retryDelayTask;
            continue;
        }
        if (result.IsHttpError()) {
            // Gateway trouble is retried without counting as a failure of this request.
            if (result.Status == 502 || result.Status == 504) {
                SetState(State::Down);
                co_await retryDelayTask;
                continue;
            }
            if (result.Status == 503) {
                SetState(State::Retry);
                co_await retryDelayTask;
                continue;
            }
            if (!unauthenticated && result.Status == 401) {
                // A 401 to a token the game has already given up (logout, a new account) is no
                // sign of another session.
                if (token() == session)
                    SetState(State::AnotherSession);
                else
                    Engine::Log::Warning(fmt::format("[HTTP] {} was refused after the account changed", request));
            }
            throw ApiException(result.Text(), result.Status, request);
        }

        SetState(State::Online);
        std::string text;
        try {
            text = Encode(result.Body);
        } catch (const std::exception& e) {
            LogDecodeFailure(verb, route, e);
            throw;
        }
        co_return WrapArray(std::move(text));
    }
}

std::int32_t HTTPv2::ParseInt32(const std::string& text) {
    // As a decimal integer is read: blanks around it and a sign allowed, nothing else.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin < end && text[begin] == '+') {
        ++begin;
        if (begin < end && text[begin] == '-') throw Engine::Json::Error("", "the answer is not a decimal integer");
    }
    std::int32_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (first == last || ec == std::errc::result_out_of_range)
        throw Engine::Json::Error("", first == last ? "the answer holds no integer" : "the answer's integer does not fit 32 bits");
    if (ec != std::errc() || ptr != last) throw Engine::Json::Error("", "the answer is not a decimal integer");
    return value;
}

void HTTPv2::LogDecodeFailure(Engine::WebVerb verb, const std::string& route, const std::exception& error) {
    Engine::Log::Error(
        fmt::format("[HTTP] {} {}: the answer cannot be read: {}", Engine::WebVerbName(verb), route, error.what()));
}

void HTTPv2::ThrowNotJson() {
    throw Engine::Json::Error("", "the answer is not valid JSON");
}

HTTPv2::State HTTPv2::state() {
    return S().state;
}

Engine::Signal<>& HTTPv2::stateChanged() {
    return S().stateChanged;
}

const std::optional<std::string>& HTTPv2::token() {
    return S().token;
}

void HTTPv2::SetToken(std::optional<std::string> value) {
    S().token = std::move(value);
}

const std::string& HTTPv2::url() {
    return S().url;
}

float HTTPv2::retryDelay() {
    return S().retryDelay;
}

std::int32_t HTTPv2::timeout() {
    return S().timeout;
}

std::int32_t HTTPv2::attempts() {
    return S().attempts;
}

void HTTPv2::SetRetryDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Engine::Log::Warning("[HTTP] a retry delay that is negative or not a number is ignored");
        return;
    }
    S().retryDelay = seconds;
}

void HTTPv2::SetTimeout(std::int32_t seconds) {
    // 0 would mean no limit at all: one silent server would hold a request forever.
    if (seconds < 1) {
        Engine::Log::Warning(fmt::format("[HTTP] a time-out of {} s is ignored; it must be at least 1 s", seconds));
        return;
    }
    S().timeout = seconds;
}

void HTTPv2::SetAttempts(std::int32_t count) {
    if (count < 0) {
        Engine::Log::Warning(fmt::format("[HTTP] a negative attempt count ({}) is ignored", count));
        return;
    }
    S().attempts = count;
}

}  // namespace Boltwick::Backend::HTTP

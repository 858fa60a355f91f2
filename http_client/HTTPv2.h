#pragma once
// HTTPv2: the one client every backend request of the game goes through.
//  - front doors GET, POST, PATCH, DELETE, GET_STATIC: a route relative to url(), an awaitable
//    task of the decoded answer
//  - the process-wide connection state and its change notification
//  - the authorization token the account service hands over, and the retry settings
//
// A request waits for the token (authenticated ones), sends its body with a fixed set of
// headers, retries network failures and 502/503/504 without limit and completes with the
// answer decoded (gzip, UTF-8, top-level arrays, empty answers). It fails with ApiException for
// any other status of 400 or more, with the decoding error (Engine::Json::Error or
// Engine::Compression::CompressionError) for an answer it cannot read, and with
// SessionChangedException when the account changed under it. Main thread only. The client's
// state belongs to the engine context: a new context (an engine reset in tests) starts from the
// first-use defaults, without stateChanged handlers, and reads the base URL again.
//
// A request belongs to one session: the token current when it was made (or, when none was
// set, the first one it goes out under). It is never sent under another token: when the token
// has changed by the time of an attempt, the request ends with SessionChangedException, and a
// 401 to a token that is no longer current does not report another session.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "backend/datamodel/Array.h"
#include "backend/datamodel/Wire.h"
#include "engine/base/Signal.h"
#include "engine/net/WebResult.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "http_client/ApiException.h"
#include "http_client/RequestBody.h"

// <resolv.h> (which cpp-httplib includes) defines DELETE for old resolver code, and the macro
// would rename the DELETE front door. A file that includes both must include this one last, or
// #undef DELETE itself.
#ifdef DELETE
#undef DELETE
#endif

namespace Boltwick::Backend::HTTP {

using DataModel::Array;
using DataModel::Void;

// The account's token changed (logout, another login or registration) while a request of the
// old session was waiting to be sent or retried; the request was not sent under the new token.
// A cancellation: a forgotten task ending so is not logged as an unhandled failure.
class SessionChangedException : public Engine::OperationCanceledException {
public:
    using Engine::OperationCanceledException::OperationCanceledException;
};

class HTTPv2 {
public:
    enum class State : std::int32_t {
        None = 0,            // no attempt has finished yet
        Online = 1,          // the last attempt got an answer below 400
        Offline = 2,         // a request failed more often than attempts() without an answer
        Down = 3,            // the server answered 502 or 504
        AnotherSession = 4,  // an authenticated request was answered 401
        Retry = 5,           // a network failure within attempts(), or an answer 503
    };

    // The name of the setting holding the backend base URL ("https://host/", ending in "/").
    static constexpr const char* UrlSetting = "backend_url";

    // ---- front doors ----
    // T is a wire record (Array<T> for top-level arrays, Void when unused), std::string or
    // std::int32_t. Each starts at once; see the file comment for how it ends.

    // GET url()+route with Accept-Encoding gzip, authenticated.
    template <class T>
    static Engine::Task<T> GET(std::string route) {
        return Request<T>(Engine::WebVerb::Get, std::move(route), {}, true, false);
    }
    // POST url()+route with the body, without Accept-Encoding; unauthenticated only for the
    // account routes that grant a token. Carries an Idempotency-Key, one per request.
    template <class T>
    static Engine::Task<T> POST(std::string route, RequestBody body = {}, bool unauthenticated = false) {
        return Request<T>(Engine::WebVerb::Post, std::move(route), std::move(body), false, unauthenticated);
    }
    // PATCH url()+route with the body and Accept-Encoding gzip, authenticated.
    template <class T>
    static Engine::Task<T> PATCH(std::string route, RequestBody body) {
        return Request<T>(Engine::WebVerb::Patch, std::move(route), std::move(body), true, false);
    }
    // DELETE url()+route with the body and Accept-Encoding gzip, authenticated.
    template <class T>
    static Engine::Task<T> DELETE(std::string route, RequestBody body) {
        return Request<T>(Engine::WebVerb::Delete, std::move(route), std::move(body), true, false);
    }
    // The text of url()+"static/"+path, unauthenticated, without Accept-Encoding.
    static Engine::Task<std::string> GET_STATIC(std::string path);

    // ---- connection state ----
    // The latest outcome of whichever request finished an attempt last.
    static State state();
    // Raised after state() took a new value (never for the same value), on the main thread,
    // inside the request that changed it. Handlers read state() themselves; a handler's
    // exception is logged. A handler added or removed during a notification does not change
    // who that notification calls.
    static Engine::Signal<>& stateChanged();

    // ---- authorization ----
    // The whole "Authorization" value ("Token " + the account token), or nullopt. Written by the
    // account service after a confirmed token and cleared at logout; authenticated requests wait
    // until it is set.
    static const std::optional<std::string>& token();
    static void SetToken(std::optional<std::string> value);

    // ---- settings ----
    // The base URL from the setting UrlSetting, read at first use; a missing final "/" is added
    // with a warning, an empty or non-http(s) value is logged as an error (requests to it then
    // fail as network failures).
    static const std::string& url();
    // Seconds of unscaled time before each retry (0.5); read when a request starts.
    static float retryDelay();
    // Seconds each attempt may take (5); read at every attempt.
    static std::int32_t timeout();
    // Network failures of one request reported as Retry; later ones are Offline (5). Read at
    // every network failure.
    static std::int32_t attempts();
    // Setters for the remote HTTP settings. A value out of range (negative, not finite, a
    // time-out below 1 s) is refused with a warning and the old value is kept.
    static void SetRetryDelay(float seconds);
    static void SetTimeout(std::int32_t seconds);
    static void SetAttempts(std::int32_t count);

private:
    template <class T>
    static Engine::Task<T> Request(Engine::WebVerb verb, std::string route, RequestBody body, bool gzip,
                                   bool unauthenticated);
    // Everything up to the answer's text: token wait, attempts, retries, state, Encode and
    // WrapArray. Throws ApiException or the gzip decoder's error.
    static Engine::Task<std::string> Exchange(Engine::WebVerb verb, std::string route,
                                              std::optional<std::string> bytes, bool gzip, bool unauthenticated);
    // VoidResponse and the conversion to T; logs and rethrows a decoding error.
    template <class T>
    static T Decode(std::string text, Engine::WebVerb verb, const std::string& route);
    static std::int32_t ParseInt32(const std::string& text);
    static void LogDecodeFailure(Engine::WebVerb verb, const std::string& route, const std::exception& error);
    [[noreturn]] static void ThrowNotJson();
};

template <class T>
Engine::Task<T> HTTPv2::Request(Engine::WebVerb verb, std::string route, RequestBody body, bool gzip,
                                bool unauthenticated) {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, std::int32_t> ||
                      Engine::Json::Detail::HasFromJson<T>,
                  "HTTPv2: the result is a wire record, std::string or std::int32_t");
    std::string text = co_await Exchange(verb, route, body.Bytes(), gzip, unauthenticated);
    co_return Decode<T>(std::move(text), verb, route);
}

template <class T>
T HTTPv2::Decode(std::string text, Engine::WebVerb verb, const std::string& route) {
    try {
        if constexpr (std::is_same_v<T, std::string>) {
            return text;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            // An empty answer has no number to read: a decoding error like any other text.
            return ParseInt32(text);
        } else {
            // An empty answer reads as the record with every field at its default.
            if (text.empty()) text = DataModel::ToJson(T{});
            try {
                return DataModel::FromJson<T>(text);
            } catch (const Engine::Json::Error& e) {
                // The parser's message quotes the answer, which may hold account data.
                if (e.Path().empty() && !Engine::Json::Value::accept(text)) ThrowNotJson();
                throw;
            }
        }
    } catch (const std::exception& e) {
        LogDecodeFailure(verb, route, e);
        throw;
    }
}

}  // namespace Boltwick::Backend::HTTP

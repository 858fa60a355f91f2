#pragma once
// The plain values of a web transfer: the verb, the headers, what a transport is asked to send
// and what comes back. Copyable, safe to hand between threads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class WebVerb { Get, Post, Patch, Delete };

// The verb as sent on the wire: "GET", "POST", "PATCH" or "DELETE".
const char* WebVerbName(WebVerb verb);
// The verb for its wire name (exact upper case); nullopt for any other text.
std::optional<WebVerb> ParseWebVerb(std::string_view name);

// The URL's scheme in lower case ("https", "ftp"); empty when the text starts with none.
std::string WebUrlScheme(std::string_view url);
// Empty when the URL may be sent (http or https, with a host); otherwise why not, naming only
// the scheme (a URL may carry secrets in its query).
std::string WebUrlProblem(std::string_view url);

// One request header; names compare without regard to case.
struct WebHeader {
    std::string Name;
    std::string Value;
};
using WebHeaders = std::vector<WebHeader>;

// One transfer as a transport receives it: exactly these headers, in this order.
struct WebTransfer {
    WebVerb Verb = WebVerb::Get;
    std::string Url;
    // The raw upload bytes; nullopt sends no body.
    std::optional<std::string> Upload;
    WebHeaders Headers;
    // Covers the whole transfer, connection included; 0 = no limit.
    int32_t TimeoutSeconds = 0;
};

enum class WebOutcome {
    NoAnswer,   // no HTTP answer: connection, name resolution, time-out, TLS, refused URL
    HttpError,  // an answer with status 400 or more
    Success,    // an answer below 400
};

// How a transfer ended. Error never holds request headers or bodies.
struct WebResult {
    WebOutcome Outcome = WebOutcome::NoAnswer;
    // The final answer's status; 0 when there was no answer.
    int32_t Status = 0;
    // The bytes received, never decompressed.
    std::string Body;
    // The answer's Content-Type value as sent; empty when it sent none.
    std::string ContentType;
    // Why there was no answer, or "HTTP <status>" for an HTTP error; empty on success.
    std::string Error;

    bool IsSuccess() const { return Outcome == WebOutcome::Success; }
    bool IsHttpError() const { return Outcome == WebOutcome::HttpError; }
    bool IsNoAnswer() const { return Outcome == WebOutcome::NoAnswer; }

    // The charset the answer names, lower case; empty when it names none.
    std::string Charset() const;
    // The body decoded in that charset as UTF-8 (UTF-8 when none or unknown; bad bytes -> U+FFFD).
    std::string Text() const;

    // A result without an answer; error says why (no secrets).
    static WebResult NoAnswerResult(std::string error);
    // An answer: HttpError from 400 up, Success below.
    static WebResult Answer(int32_t status, std::string body, std::string contentType = {});
};

}  // namespace Engine

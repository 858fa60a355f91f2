/*
 * Checks URLs before a send and builds the values that report how a transfer ended. WebUrlProblem
 * relies on WebUrlScheme to split off the scheme, then checks for a host. NoAnswerResult and
 * Answer keep outcome, status and error text consistent, while Text decodes the body by the
 * charset found in the content type.
 */
#include "engine/net/WebResult.h"

#include <fmt/format.h>

#include "engine/net/WebText.h"

namespace Engine {

const char* WebVerbName(WebVerb verb) {
    switch (verb) {
        case WebVerb::Get:
            return "GET";
        case WebVerb::Post:
            return "POST";
        case WebVerb::Patch:
            return "PATCH";
        case WebVerb::Delete:
            return "DELETE";
    }
    return "GET";
}

// Compares against WebVerbName, so the wire names are spelled in one place; "get" gives nullopt.
std::optional<WebVerb> ParseWebVerb(std::string_view name) {
    for (WebVerb verb : {WebVerb::Get, WebVerb::Post, WebVerb::Patch, WebVerb::Delete})
        if (name == WebVerbName(verb)) return verb;
    return std::nullopt;
}

// The first character has to be a letter. "localhost:8080" yields "localhost", while "/a:b" yields
// an empty string.
std::string WebUrlScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(other && i > 0)) return {};
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        scheme.push_back(c);
    }
    return scheme;
}

std::string WebUrlProblem(std::string_view url) {
    const std::string scheme = WebUrlScheme(url);
    if (scheme.empty()) return "the URL has no scheme; only http and https URLs are sent";
    if (scheme != "http" && scheme != "https")
        return fmt::format("only http and https URLs are sent, not '{}'", scheme);
    // The scheme is only lower-cased, never shortened, so its size also locates the colon in the
    // original URL.
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/' || rest[2] == '?' || rest[2] == '#')
        return fmt::format("the {} URL has no host", scheme);
    return {};
}

std::string WebResult::Charset() const {
    return WebText::CharsetOf(ContentType);
}

std::string WebResult::Text() const {
    return WebText::Decode(Body, Charset());
}

WebResult WebResult::NoAnswerResult(std::string error) {
    WebResult r;
    r.Outcome = WebOutcome::NoAnswer;
    r.Error = std::move(error);
    return r;
}

WebResult WebResult::Answer(int32_t status, std::string body, std::string contentType) {
    WebResult r;
    // 399 is still Success; 404 is HttpError with the error "HTTP 404", and its body is kept.
    r.Outcome = status >= 400 ? WebOutcome::HttpError : WebOutcome::Success;
    r.Status = status;
    r.Body = std::move(body);
    r.ContentType = std::move(contentType);
    if (status >= 400) r.Error = fmt::format("HTTP {}", status);
    return r;
}

}  // namespace Engine

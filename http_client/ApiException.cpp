/*
 * Builds the exception for a refused backend request, with a readable message and the response
 * body and status kept beside it.
 */
#include "http_client/ApiException.h"

#include <fmt/format.h>

namespace Boltwick::Backend::HTTP {

namespace {

std::string Describe(std::int32_t status, std::string_view request) {
    // Without a request name the message gives the status alone.
    if (request.empty()) return fmt::format("[HTTP] the backend refused a request with {}", status);
    return fmt::format("[HTTP] the backend refused {} with {}", request, status);
}

}  // namespace

ApiException::ApiException(std::string body, std::int32_t status, std::string_view request)
    : std::runtime_error(Describe(status, request)), body(std::move(body)), status(status) {}

}  // namespace Boltwick::Backend::HTTP

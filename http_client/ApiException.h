#pragma once
// A request the backend refused: an answer with a status of 400 or more that the client does
// not retry. The caller reads body (the server's own text) to learn why.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Boltwick::Backend::HTTP {

class ApiException : public std::runtime_error {
public:
    // what() names the request and the status, never the body (it may hold account data).
    ApiException(std::string body, std::int32_t status, std::string_view request = {});

    // The answer as text, decoded in the charset it names (UTF-8 otherwise); a gzip-compressed
    // refusal is not unpacked.
    std::string body;
    // The answer's HTTP status (400 or more); 0 when made by hand without one.
    std::int32_t status = 0;
};

}  // namespace Boltwick::Backend::HTTP

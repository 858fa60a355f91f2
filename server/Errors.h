#pragma once
// Refusals: an HTTP status with a body that is an object of per-field message lists, the form
// the game reads ({"email": ["..."], "non_field_errors": ["..."]}).
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Boltwick::Server {

// The member for messages about the request as a whole.
inline constexpr std::string_view NonFieldErrors = "non_field_errors";

class FieldErrors {
public:
    FieldErrors() = default;
    FieldErrors(std::string_view field, std::string message) { Add(field, std::move(message)); }

    // Appends a message to the field's list; fields keep the order of their first message.
    void Add(std::string_view field, std::string message);
    bool Empty() const { return fields_.empty(); }
    // Whether the field has a message.
    bool Has(std::string_view field) const;
    // The compact JSON object.
    std::string ToJson() const;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> fields_;
};

// Thrown by validation and storage code; the route layer answers it with its status and body.
class HttpError : public std::runtime_error {
public:
    HttpError(int status, FieldErrors errors);
    HttpError(int status, std::string_view field, std::string message)
        : HttpError(status, FieldErrors(field, std::move(message))) {}

    int Status() const { return status_; }
    const FieldErrors& Errors() const { return errors_; }

private:
    int status_;
    FieldErrors errors_;
};

}  // namespace Boltwick::Server

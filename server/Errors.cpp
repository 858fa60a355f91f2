/*
 * Keeps messages grouped by field in a vector searched linearly, and turns them into the JSON
 * object that also becomes the exception's what() text.
 */
#include "server/Errors.h"

#include "engine/base/Json.h"

namespace Boltwick::Server {

void FieldErrors::Add(std::string_view field, std::string message) {
    for (auto& [name, messages] : fields_) {
        if (name == field) {
            messages.push_back(std::move(message));
            return;
        }
    }
    // The field's first message opens its list; a repeated message is kept, not merged.
    fields_.emplace_back(std::string(field), std::vector<std::string>{std::move(message)});
}

bool FieldErrors::Has(std::string_view field) const {
    for (const auto& [name, messages] : fields_)
        if (name == field) return true;
    return false;
}

std::string FieldErrors::ToJson() const {
    Engine::Json::Value object = Engine::Json::Value::object();
    for (const auto& [name, messages] : fields_) Engine::Json::Write(object, name, messages);
    return Engine::Json::DumpCompact(object);
}

// The base is initialised before the members, so errors is serialised before it is moved from.
HttpError::HttpError(int status, FieldErrors errors)
    : std::runtime_error(errors.ToJson()), status_(status), errors_(std::move(errors)) {}

}  // namespace Boltwick::Server

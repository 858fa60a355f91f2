/*
 * Checks a request body in two stages. ParseObject measures nesting on the raw text, parses it and
 * throws at the first fault, since without an object there are no members to look at. FieldReader
 * then reads members one at a time: a failed read records a message and returns nothing, and the
 * caller carries on until ThrowIfAny turns the collected messages into one HttpError. A caller has
 * to pass that point before it relies on a required value.
 */
#include "server/Body.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/base/Json.h"

namespace Boltwick::Server {

namespace {

// Depth of arrays and objects, skipping strings; stops early once past the limit.
bool NestsTooDeep(std::string_view text) {
    // Bracket kinds are not matched here; broken syntax is left to the parser. With the limit at
    // 16, sixteen open brackets pass and the seventeenth returns true at once.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string and brackets
                // after it stay uncounted. A backslash at the very end moves i past the size,
                // which simply ends the loop.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool IsBlank(std::string_view text) {
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

}  // namespace

Engine::Json::Value ParseObject(std::string_view body) {
    // Has to run before Parse, so that the parser is never handed text beyond the depth limit.
    if (NestsTooDeep(body))
        throw HttpError(400, NonFieldErrors, fmt::format("JSON nests deeper than {} levels.", MaxJsonDepth));
    Engine::Json::Value value;
    try {
        value = Engine::Json::Parse(body);
    } catch (const Engine::Json::Error& e) {
        throw HttpError(400, NonFieldErrors, "JSON parse error - " + e.Problem());
    }
    if (!value.is_object()) throw HttpError(400, NonFieldErrors, "Expected a JSON object.");
    return value;
}

FieldReader::FieldReader(const Engine::Json::Value& object, std::string prefix)
    : object_(object), prefix_(std::move(prefix)) {}

bool FieldReader::Has(std::string_view name) const {
    return object_.find(name) != object_.end();
}

// First step of the typed reads. An explicit null is an error even for an optional member, so a
// client must leave such a member out instead. The pointer returned points into object_ and is
// good only while that object lives unchanged.
const Engine::Json::Value* FieldReader::Find(std::string_view name, bool required) {
    const auto it = object_.find(name);
    if (it == object_.end()) {
        if (required) errors_->Add(Name(name), "This field is required.");
        return nullptr;
    }
    if (it->is_null()) {
        errors_->Add(Name(name), "This field may not be null.");
        return nullptr;
    }
    return &*it;
}

std::optional<std::int64_t> FieldReader::Integer(std::string_view name, bool required, std::int64_t min,
                                                 std::int64_t max) {
    const auto* value = Find(name, required);
    if (value == nullptr) return std::nullopt;
    std::int64_t number = 0;
    // Compared as unsigned before the cast: 18446744073709551615 cast first would become -1 and
    // could pass a range that allows negatives. A negative max is tested separately because, cast
    // to unsigned, it would be huge and let every value through.
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (max < 0 || u > static_cast<std::uint64_t>(max)) {
            errors_->Add(Name(name), fmt::format("Ensure this value is less than or equal to {}.", max));
            return std::nullopt;
        }
        number = static_cast<std::int64_t>(u);
    } else if (value->is_number_integer()) {
        number = value->get<std::int64_t>();
    } else {
        errors_->Add(Name(name), "A valid integer is required.");
        return std::nullopt;
    }
    if (number < min) {
        errors_->Add(Name(name), fmt::format("Ensure this value is greater than or equal to {}.", min));
        return std::nullopt;
    }
    if (number > max) {
        errors_->Add(Name(name), fmt::format("Ensure this value is less than or equal to {}.", max));
        return std::nullopt;
    }
    return number;
}

std::optional<double> FieldReader::Number(std::string_view name, bool required, double min, double max) {
    const auto* value = Find(name, required);
    if (value == nullptr) return std::nullopt;
    if (!value->is_number()) {
        errors_->Add(Name(name), "A valid number is required.");
        return std::nullopt;
    }
    const double number = value->get<double>();
    // NaN compares false with both bounds, so without the finite test it would pass.
    if (!std::isfinite(number) || number < min || number > max) {
        errors_->Add(Name(name), fmt::format("Ensure this value is between {} and {}.", min, max));
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> FieldReader::Text(std::string_view name, bool required, std::size_t maxLength,
                                             bool allowBlank) {
    const auto* value = Find(name, required);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) {
        errors_->Add(Name(name), "Not a valid string.");
        return std::nullopt;
    }
    auto text = value->get<std::string>();
    // Tested before the length, so an overlong run of spaces is reported as blank.
    if (!allowBlank && IsBlank(text)) {
        errors_->Add(Name(name), "This field may not be blank.");
        return std::nullopt;
    }
    if (text.size() > maxLength) {
        errors_->Add(Name(name), fmt::format("Ensure this field has no more than {} characters.", maxLength));
        return std::nullopt;
    }
    return text;
}

const Engine::Json::Value* FieldReader::Object(std::string_view name, bool required) {
    const auto* value = Find(name, required);
    if (value == nullptr) return nullptr;
    if (!value->is_object()) {
        errors_->Add(Name(name), "Expected an object.");
        return nullptr;
    }
    return value;
}

void FieldReader::IgnoredArray(std::string_view name) {
    // Looks the member up directly because Find would report a null, which is accepted here.
    const auto it = object_.find(name);
    if (it != object_.end() && !it->is_null() && !it->is_array())
        errors_->Add(Name(name), "Expected a list.");
}

void FieldReader::OnlyKnown(std::initializer_list<std::string_view> names) {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        bool known = false;
        for (const auto name : names) known = known || it.key() == name;
        if (!known) errors_->Add(Name(it.key()), "Unknown field.");
    }
}

void FieldReader::ThrowIfAny(int status) const {
    // After ReportTo, errors_ is the shared set, so this also throws for messages other readers
    // put there.
    if (!errors_->Empty()) throw HttpError(status, *errors_);
}

}  // namespace Boltwick::Server

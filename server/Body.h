#pragma once
// Reading request bodies: one JSON object, checked member by member. Every problem becomes a
// message in a FieldErrors under the member's name, so a bad body is answered 400 with all its
// problems at once and never reaches the store.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonFwd.h"
#include "server/Errors.h"

namespace Boltwick::Server {

// Bodies nest no deeper than this (arrays and objects); deeper ones are refused before parsing.
inline constexpr int MaxJsonDepth = 16;

// Parses a body that must be a single JSON object. Throws HttpError 400 for text that is not
// JSON, nests too deep, or is not an object.
Engine::Json::Value ParseObject(std::string_view body);

// Typed reads of an object's members. A missing member of a required read adds "This field is
// required."; a member of the wrong type or out of range adds a message and reads as nullopt.
class FieldReader {
public:
    // prefix names nested members in messages: "data." gives "data.drive_type".
    explicit FieldReader(const Engine::Json::Value& object, std::string prefix = "");

    // An integer (a JSON number without fraction) within [min, max].
    std::optional<std::int64_t> Integer(std::string_view name, bool required, std::int64_t min,
                                        std::int64_t max);
    // A finite number within [min, max].
    std::optional<double> Number(std::string_view name, bool required, double min, double max);
    // A text of at most maxLength bytes; blank (empty or only spaces) texts are refused unless
    // allowBlank.
    std::optional<std::string> Text(std::string_view name, bool required, std::size_t maxLength,
                                    bool allowBlank = false);
    // A nested object; null when missing or not an object.
    const Engine::Json::Value* Object(std::string_view name, bool required);
    // A member that must be an array if present; its elements are not looked at.
    void IgnoredArray(std::string_view name);
    // Adds "Unknown field." for every member whose name is not listed.
    void OnlyKnown(std::initializer_list<std::string_view> names);

    // Whether the object has the member (null counts as present).
    bool Has(std::string_view name) const;
    FieldErrors& Errors() { return *errors_; }
    // Shares another reader's messages (for nested objects).
    void ReportTo(FieldErrors& errors) { errors_ = &errors; }
    // Throws HttpError with every message collected, when there is one.
    void ThrowIfAny(int status = 400) const;

private:
    const Engine::Json::Value* Find(std::string_view name, bool required);
    std::string Name(std::string_view name) const { return prefix_ + std::string(name); }

    const Engine::Json::Value& object_;
    std::string prefix_;
    FieldErrors own_;
    FieldErrors* errors_ = &own_;
};

}  // namespace Boltwick::Server

#pragma once
// A date inside the save: a UTC file time, the count of 100-ns intervals since 1601-01-01 00:00
// UTC, in one signed 64-bit field written as {"Value": n}. The count never passes through a
// double, so every value reads back exactly.
//
// Converts both ways with Engine::DateTime without ever throwing: a local time is turned into UTC
// first, an unspecified one counts as UTC, dates before 1601 are negative counts; a count outside
// the engine's dates (0001 to 9999) reads as the nearest end of that range.
#include <cstdint>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/JsonFwd.h"

namespace Boltwick::Save {

struct JsonDateTime {
    // 0 is 1601-01-01 00:00 UTC.
    std::int64_t Value = 0;

    constexpr JsonDateTime() = default;
    constexpr explicit JsonDateTime(std::int64_t value) : Value(value) {}
    // The date's UTC file time.
    JsonDateTime(const Engine::DateTime& date);  // NOLINT: implicit by design

    // The UTC date and time of the count.
    operator Engine::DateTime() const;  // NOLINT: implicit by design
    Engine::DateTime ToDateTime() const { return *this; }
    // The date's default text, "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    operator std::string() const { return ToString(); }  // NOLINT: implicit by design

    bool operator==(const JsonDateTime&) const = default;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("Value", self.Value);
    }
};

void to_json(Engine::Json::Value& json, const JsonDateTime& date);
void from_json(const Engine::Json::Value& json, JsonDateTime& date);

}  // namespace Boltwick::Save

#pragma once
// The JSON form of the backend's records, shared by the game's client and the server.
//  - ToValue / ToJson: a record (or a list of records) as JSON, members in declaration order;
//    ToJson is the compact text sent over the wire (no whitespace, floats with a point)
//  - FromValue / FromJson: a freshly built record from JSON
//  - ColorValue / ReadColor: the colour form {"r","g","b","a"}
// Every record declares to_json and from_json beside it (BOLTWICK_WIRE_JSON_DECLARE, WireFwd.h),
// found by argument-dependent lookup.
#include <string>
#include <string_view>

#include "backend/datamodel/WireFwd.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"

namespace Boltwick::Backend::DataModel {

// The record as a JSON value: every field, in declaration order, absent lists as [].
template <class T>
Engine::Json::Value ToValue(const T& record) {
    return Engine::Json::ToValue(record);
}

// The record as compact JSON text, the form the backend receives.
template <class T>
std::string ToJson(const T& record) {
    return Engine::Json::DumpCompact(ToValue(record));
}

// A fresh record read from a JSON value: a missing member leaves its field at the zero value,
// unknown members are ignored, enumerations keep unnamed integers. Throws Engine::Json::Error
// (naming the member) when a member's JSON type does not fit; nothing half-read is returned.
template <class T>
T FromValue(const Engine::Json::Value& value) {
    T record{};
    Engine::Json::FromValue(value, record, "");
    return record;
}

// A fresh record read from JSON text, as FromValue. Throws Engine::Json::Error for text that
// does not parse as well.
template <class T>
T FromJson(std::string_view text) {
    return Engine::Json::ParseRecord<T>(text);
}

// A colour as {"r","g","b","a"}, each a float with a decimal point. name is only used to
// name the member when a value is not finite (it is written as 0.0 and logged).
Engine::Json::Value ColorValue(const Engine::Color& color, std::string_view name = "");

// Reads member name of object as a colour into color: a missing or null member leaves the
// colour as it was, and so does a missing channel. Throws Engine::Json::Error when the
// member is not an object or a channel is not a number.
void ReadColor(const Engine::Json::Value& object, std::string_view name, Engine::Color& color);

}  // namespace Boltwick::Backend::DataModel

#pragma once
// Helpers for the save-file JSON conventions on nlohmann::ordered_json.
//  - Value, Error, FloatValue, Parse, Dump, DumpCompact: from JsonFwd.h
//  - Write / ToValue: members in call order; floats, enums, lists and records by the conventions
//  - Read / FromValue: a missing member keeps the field; a member of the wrong JSON type throws
// Records provide to_json(Json::Value&, const T&) and from_json(const Json::Value&, T&) found
// by argument-dependent lookup, written with Write and Read. A record's header declares them
// against JsonFwd.h; only the .cpp that defines them (or a template that needs the members)
// includes this header. Safe on workers.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/JsonFwd.h"

namespace Engine::Json {

namespace Detail {
template <class T>
concept HasToJson = requires(Value& j, const T& t) {
    to_json(j, t);
};
template <class T>
concept HasFromJson = requires(const Value& j, T& t) {
    from_json(j, t);
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

const char* TypeName(const Value& value);
[[noreturn]] void Mismatch(std::string_view path, const char* expected, const Value& found);
[[noreturn]] void OutOfRange(std::string_view path, const Value& found);
std::string Index(std::string_view path, std::size_t i);
}  // namespace Detail

// The JSON form of a field value: bools, integers (64-bit exact), floats (FloatValue), texts,
// enumerations (their integer value, named or not), vectors (arrays) and records (objects via
// to_json; a record that writes nothing is {}).
template <class T>
Value ToValue(const T& value, std::string_view name = "") {
    if constexpr (std::is_same_v<T, Value>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Value(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatValue(value, name);
    } else if constexpr (std::is_same_v<T, double>) {
        return DoubleValue(value, name);
    } else if constexpr (std::is_integral_v<T>) {
        return Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Value(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Value(std::string(std::string_view(value)));
    } else if constexpr (Detail::IsVector<T>::value) {
        Value array = Value::array();
        for (const auto& element : value) array.push_back(ToValue<typename T::value_type>(element, name));
        return array;
    } else {
        static_assert(Detail::HasToJson<T>, "Json::ToValue: the type needs to_json(Json::Value&, const T&)");
        Value object = Value::object();
        to_json(object, value);
        return object;
    }
}

// Adds (or replaces) a member; call in declaration order, since ordered_json keeps it.
template <class T>
void Write(Value& object, std::string_view name, const T& value) {
    object[std::string(name)] = ToValue(value, name);
}

// Reads a value into a field of its type. Throws Error when the JSON type does not fit: a
// number for a text, an object for a list, a fraction or an out-of-range number for an
// integer, a number that overflows a float. An integral float (3.0) fits an integer field.
// Enumerations take any integer of their underlying type.
template <class T>
void FromValue(const Value& json, T& field, std::string_view path) {
    if constexpr (std::is_same_v<T, Value>) {
        field = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) Detail::Mismatch(path, "a bool", json);
        field = json.get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) Detail::Mismatch(path, "a number", json);
        const double d = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // At FLT_MAX plus half its last step the value would round to infinity.
            constexpr double limit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
            if (!(std::fabs(d) < limit)) Detail::OutOfRange(path, json);
        }
        field = static_cast<T>(d);
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            const auto u = json.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Detail::OutOfRange(path, json);
            field = static_cast<T>(u);
        } else if (json.is_number_integer()) {
            const auto i = json.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
                    Detail::OutOfRange(path, json);
            } else {
                if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max())
                    Detail::OutOfRange(path, json);
            }
            field = static_cast<T>(i);
        } else if (json.is_number_float()) {
            const double d = json.get<double>();
            // Bounds as doubles: the upper one is 2^bits, exclusive.
            const double low = static_cast<double>(std::numeric_limits<T>::min());
            const double high = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
            if (!(d >= low && d < high) || std::trunc(d) != d) Detail::OutOfRange(path, json);
            field = static_cast<T>(d);
        } else {
            Detail::Mismatch(path, "an integer", json);
        }
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        FromValue(json, raw, path);
        field = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) Detail::Mismatch(path, "a text", json);
        field = json.get<std::string>();
    } else if constexpr (Detail::IsVector<T>::value) {
        if (!json.is_array()) Detail::Mismatch(path, "an array", json);
        T result;
        result.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            FromValue(json[i], element, Detail::Index(path, i));
            result.push_back(std::move(element));
        }
        field = std::move(result);
    } else {
        static_assert(Detail::HasFromJson<T>,
                      "Json::FromValue: the type needs from_json(const Json::Value&, T&)");
        if (!json.is_object()) Detail::Mismatch(path, "an object", json);
        try {
            from_json(json, field);
        } catch (const Error& e) {
            if (path.empty()) throw;
            throw e.Within(path);
        }
    }
}

// Reads member name of object into field. A missing or null member leaves the field as it
// was (its initial value); unknown members are never looked at. Throws Error when object is
// not an object or the member's type does not fit (see FromValue).
template <class T>
void Read(const Value& object, std::string_view name, T& field) {
    if (!object.is_object()) Detail::Mismatch("", "an object", object);
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    FromValue(*it, field, name);
}

// A freshly built record read from a JSON text. Throws Error on bad text or a type mismatch.
template <class T>
T ParseRecord(std::string_view text) {
    T record{};
    FromValue(Parse(text), record, "");
    return record;
}

}  // namespace Engine::Json

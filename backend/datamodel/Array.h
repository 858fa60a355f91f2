#pragma once
// Array<T>: the record a top-level JSON array answer is read into, once the client has wrapped
// it as {"array":[...]}. Void: the empty record of requests whose answer is not used.
#include <vector>

#include "engine/base/Json.h"

namespace Boltwick::Backend::DataModel {

template <class T>
struct Array {
    std::vector<T> array;
    // Whether the JSON held an "array" member at all (an empty answer reads as {} and leaves it
    // false). Not part of the written form.
    bool has_array = false;

    bool operator==(const Array&) const = default;
};

struct Void {
    bool operator==(const Void&) const = default;
};

template <class T>
void to_json(Engine::Json::Value& json, const Array<T>& record) {
    Engine::Json::Write(json, "array", record.array);
}

template <class T>
void from_json(const Engine::Json::Value& json, Array<T>& record) {
    const auto it = json.find("array");
    record.has_array = it != json.end() && !it->is_null();
    Engine::Json::Read(json, "array", record.array);
}

// Writes {}: the record has no members.
inline void to_json(Engine::Json::Value& json, const Void&) {
    json = Engine::Json::Value::object();
}
// Any object reads as Void; its members are ignored.
inline void from_json(const Engine::Json::Value&, Void&) {}

}  // namespace Boltwick::Backend::DataModel

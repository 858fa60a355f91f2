#pragma once
// The saved form of CustomDictionary, for the files that write or read one (a save record's
// .cpp): {"keys": [...], "values": [...], "count": n}, both arrays at full length. Reading
// repairs a form that breaks the dictionary's rules (see CustomDictionary.h).
#include "engine/base/Json.h"
#include "framework/collections/CustomDictionary.h"

namespace External {

template <class TKey, class TValue>
void to_json(Engine::Json::Value& j, const CustomDictionary<TKey, TValue>& d) {
    Engine::Json::Write(j, "keys", d.keys);
    Engine::Json::Write(j, "values", d.values);
    Engine::Json::Write(j, "count", d.count);
}

template <class TKey, class TValue>
void from_json(const Engine::Json::Value& j, CustomDictionary<TKey, TValue>& d) {
    Engine::Json::Read(j, "keys", d.keys);
    Engine::Json::Read(j, "values", d.values);
    Engine::Json::Read(j, "count", d.count);
    d.Repair();
}

}  // namespace External

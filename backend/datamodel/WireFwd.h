#pragma once
// The light half of Wire.h, for the record headers: the zero colour and the macro that declares a
// record's to_json and from_json against JsonFwd.h, so a header that names a record does not
// pull in nlohmann's full header. The record's .cpp defines both from its one field list with
// BOLTWICK_WIRE_JSON (RecordFields.h); Wire.h has the readers and writers.
#include "engine/base/JsonFwd.h"
#include "engine/base/Math.h"

namespace Boltwick::Backend::DataModel {

// The zero colour a record holds when its member is missing (the engine's Color defaults to
// opaque black, which is not a zero value).
inline constexpr Engine::Color ZeroColor{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace Boltwick::Backend::DataModel

// Declares a record's to_json and from_json (found by argument-dependent lookup) in the record's
// namespace; its .cpp defines them with BOLTWICK_WIRE_JSON(Type, Fields).
#define BOLTWICK_WIRE_JSON_DECLARE(Type)                                \
    void to_json(::Engine::Json::Value& json, const Type& record);     \
    void from_json(const ::Engine::Json::Value& json, Type& record)

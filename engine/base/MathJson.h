#pragma once
// The JSON form of the engine's value types: Vector2 {"x","y"}, Vector3 {"x","y","z"},
// Vector4 and Quaternion {"x","y","z","w"}, Color {"r","g","b","a"}; floats in the save-file form.
// A zero quaternion stays zero. Defined in MathJson.cpp, so a record header can declare its own
// to_json beside these without nlohmann's full header.
#include "engine/base/JsonFwd.h"
#include "engine/base/Math.h"

namespace Engine {

void to_json(Json::Value& j, const Vector2& v);
void from_json(const Json::Value& j, Vector2& v);
void to_json(Json::Value& j, const Vector3& v);
void from_json(const Json::Value& j, Vector3& v);
void to_json(Json::Value& j, const Vector4& v);
void from_json(const Json::Value& j, Vector4& v);
void to_json(Json::Value& j, const Quaternion& q);
void from_json(const Json::Value& j, Quaternion& q);
void to_json(Json::Value& j, const Color& c);
void from_json(const Json::Value& j, Color& c);

}  // namespace Engine

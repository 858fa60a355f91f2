#pragma once
// The JSON form of the engine's value types: Vector2 {"x","y"}, Vector3 {"x","y","z"},
// Vector4 and Quaternion {"x","y","z","w"}, Color {"r","g","b","a"}; floats in the save-file form.
// A zero quaternion stays zero.
#include "engine/base/Json.h"
#include "engine/base/Math.h"

namespace Engine {

inline void to_json(Json::Value& j, const Vector2& v) {
    Json::Write(j, "x", v.x);
    Json::Write(j, "y", v.y);
}
inline void from_json(const Json::Value& j, Vector2& v) {
    Json::Read(j, "x", v.x);
    Json::Read(j, "y", v.y);
}
inline void to_json(Json::Value& j, const Vector3& v) {
    Json::Write(j, "x", v.x);
    Json::Write(j, "y", v.y);
    Json::Write(j, "z", v.z);
}
inline void from_json(const Json::Value& j, Vector3& v) {
    Json::Read(j, "x", v.x);
    Json::Read(j, "y", v.y);
    Json::Read(j, "z", v.z);
}
inline void to_json(Json::Value& j, const Vector4& v) {
    Json::Write(j, "x", v.x);
    Json::Write(j, "y", v.y);
    Json::Write(j, "z", v.z);
    Json::Write(j, "w", v.w);
}
inline void from_json(const Json::Value& j, Vector4& v) {
    Json::Read(j, "x", v.x);
    Json::Read(j, "y", v.y);
    Json::Read(j, "z", v.z);
    Json::Read(j, "w", v.w);
}
inline void to_json(Json::Value& j, const Quaternion& q) {
    Json::Write(j, "x", q.x);
    Json::Write(j, "y", q.y);
    Json::Write(j, "z", q.z);
    Json::Write(j, "w", q.w);
}
inline void from_json(const Json::Value& j, Quaternion& q) {
    Json::Read(j, "x", q.x);
    Json::Read(j, "y", q.y);
    Json::Read(j, "z", q.z);
    Json::Read(j, "w", q.w);
}
inline void to_json(Json::Value& j, const Color& c) {
    Json::Write(j, "r", c.r);
    Json::Write(j, "g", c.g);
    Json::Write(j, "b", c.b);
    Json::Write(j, "a", c.a);
}
inline void from_json(const Json::Value& j, Color& c) {
    Json::Read(j, "r", c.r);
    Json::Read(j, "g", c.g);
    Json::Read(j, "b", c.b);
    Json::Read(j, "a", c.a);
}

}  // namespace Engine

/*
 * Maps the vector, quaternion and color types to JSON objects with one number per component. Each
 * pair of functions shares its keys, so whatever to_json writes under a key, from_json reads back
 * into the same member; a key changed on one side alone breaks the round trip. The functions sit
 * beside their types in Engine, where nlohmann's argument-dependent lookup finds them.
 */
#include "engine/base/MathJson.h"

#include "engine/base/Json.h"

namespace Engine {

void to_json(Json::Value& j, const Vector2& v) {
    Json::Write(j, "x", v.x);
    Json::Write(j, "y", v.y);
}
void from_json(const Json::Value& j, Vector2& v) {
    Json::Read(j, "x", v.x);
    Json::Read(j, "y", v.y);
}
void to_json(Json::Value& j, const Vector3& v) {
    Json::Write(j, "x", v.x);
    Json::Write(j, "y", v.y);
    Json::Write(j, "z", v.z);
}
void from_json(const Json::Value& j, Vector3& v) {
    Json::Read(j, "x", v.x);
    Json::Read(j, "y", v.y);
    Json::Read(j, "z", v.z);
}
void to_json(Json::Value& j, const Vector4& v) {
    Json::Write(j, "x", v.x);
    Json::Write(j, "y", v.y);
    Json::Write(j, "z", v.z);
    Json::Write(j, "w", v.w);
}
void from_json(const Json::Value& j, Vector4& v) {
    Json::Read(j, "x", v.x);
    Json::Read(j, "y", v.y);
    Json::Read(j, "z", v.z);
    Json::Read(j, "w", v.w);
}
void to_json(Json::Value& j, const Quaternion& q) {
    Json::Write(j, "x", q.x);
    Json::Write(j, "y", q.y);
    Json::Write(j, "z", q.z);
    Json::Write(j, "w", q.w);
}
// The four components are taken as stored, with no normalizing: a quaternion written with length 2
// comes back with length 2.
void from_json(const Json::Value& j, Quaternion& q) {
    Json::Read(j, "x", q.x);
    Json::Read(j, "y", q.y);
    Json::Read(j, "z", q.z);
    Json::Read(j, "w", q.w);
}
void to_json(Json::Value& j, const Color& c) {
    Json::Write(j, "r", c.r);
    Json::Write(j, "g", c.g);
    Json::Write(j, "b", c.b);
    Json::Write(j, "a", c.a);
}
void from_json(const Json::Value& j, Color& c) {
    Json::Read(j, "r", c.r);
    Json::Read(j, "g", c.g);
    Json::Read(j, "b", c.b);
    Json::Read(j, "a", c.a);
}

}  // namespace Engine

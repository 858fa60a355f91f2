#pragma once
// Engine-internal: conversions between the engine's value types and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "engine/base/Math.h"

namespace Engine::PhysicsDetail {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The zero quaternion is a legal stored value; it rotates nothing here.
inline btQuaternion ToBtRot(Quaternion q) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n > 1e-12f)) return btQuaternion::getIdentity();
    return btQuaternion(q.x, q.y, q.z, q.w).normalized();
}
inline Quaternion FromBtRot(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace Engine::PhysicsDetail

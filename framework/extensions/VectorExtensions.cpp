/*
 * Computes angles, distances, random offsets and copies with one component changed. Vectors are
 * passed by value, so the caller's own vector stays as it was; SetYPosition is the one method that
 * writes to an object.
 */
#include "framework/extensions/VectorExtensions.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/core/Transform.h"

namespace Halcyra::Extensions {

float VectorExtensions::AngleBetweenToDots(const void* sender, Engine::Vector2 dot1, Engine::Vector2 dot2) {
    (void)sender;
    // atan2 keeps the quadrant and accepts a zero x difference: from (0, 0) to (0, 2) it gives
    // half pi, so 90 degrees. Equal points give 0.
    return std::atan2(dot2.y - dot1.y, dot2.x - dot1.x) * 180.0f / 3.1415927f;
}

Engine::Vector3 VectorExtensions::GetRandomOffset(Engine::Vector3 vector, float minOffset, float maxOffset) {
    // One draw per statement: the order x, y, z is part of the result.
    const float rx = Engine::Random::Range(minOffset, maxOffset);
    const float ry = Engine::Random::Range(minOffset, maxOffset);
    const float rz = Engine::Random::Range(minOffset, maxOffset);
    return vector + Engine::Vector3(rx, ry, rz);
}

Engine::Vector2 VectorExtensions::GetRandomOffset(Engine::Vector2 vector, float minOffset, float maxOffset) {
    // Two draws, where the 3D overload takes three, so swapping overloads shifts the later values
    // of the shared random sequence.
    const float rx = Engine::Random::Range(minOffset, maxOffset);
    const float ry = Engine::Random::Range(minOffset, maxOffset);
    return Engine::Vector2(vector.x + rx, vector.y + ry);
}

float VectorExtensions::GetDistanceTo(const Engine::Transform* transform,
                                      const Engine::Transform* targetTransform) {
    // Two transforms at the same place also give 0; callers that need to tell the cases apart must
    // check for null themselves.
    if (transform == nullptr || targetTransform == nullptr) return 0.0f;
    return Engine::Vector3::Distance(transform->Position(), targetTransform->Position());
}

float VectorExtensions::GetDistanceTo(Engine::Vector3 vector, Engine::Vector3 targetPositiion) {
    return Engine::Vector3::Distance(vector, targetPositiion);
}

float VectorExtensions::GetXDistance(Engine::Vector3 vector, Engine::Vector3 targetVector) {
    return std::fabs(vector.x - targetVector.x);
}

void VectorExtensions::SetYPosition(Engine::Transform* transform, float value) {
    if (transform == nullptr) return;
    // Only y is replaced in this copy; x and z are written back as they were read.
    Engine::Vector3 p = transform->Position();
    p.y = value;
    transform->SetPosition(p);
}

Engine::Vector3 VectorExtensions::SetX(Engine::Vector3 vector, float value) {
    return {value, vector.y, vector.z};
}
Engine::Vector3 VectorExtensions::SetY(Engine::Vector3 vector, float value) {
    return {vector.x, value, vector.z};
}
Engine::Vector3 VectorExtensions::SetZ(Engine::Vector3 vector, float value) {
    return {vector.x, vector.y, value};
}
Engine::Vector3 VectorExtensions::SetX(Engine::Vector2 vector, float value) {
    return {value, vector.y, 0.0f};
}
Engine::Vector3 VectorExtensions::SetY(Engine::Vector2 vector, float value) {
    return {vector.x, value, 0.0f};
}

}  // namespace Halcyra::Extensions

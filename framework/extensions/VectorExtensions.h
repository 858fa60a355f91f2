#pragma once
// Vector helpers: angles, random offsets, distances, single-component edits.
// Random draws come from Engine::Random (tests script it). Main thread.
#include "engine/base/Math.h"

namespace Engine {
class Transform;
}

namespace Halcyra::Extensions {

class VectorExtensions {
public:
    // The direction from dot1 to dot2 in degrees, -180 to 180. sender is not used.
    static float AngleBetweenToDots(const void* sender, Engine::Vector2 dot1, Engine::Vector2 dot2);
    // vector plus (rx, ry, rz), each drawn between minOffset and maxOffset in the order x, y, z.
    static Engine::Vector3 GetRandomOffset(Engine::Vector3 vector, float minOffset = -0.5f,
                                           float maxOffset = 0.5f);
    // vector plus (rx, ry), drawn in the order x, y.
    static Engine::Vector2 GetRandomOffset(Engine::Vector2 vector, float minOffset = -1.0f,
                                           float maxOffset = 1.0f);
    // Distance between the world positions; 0 when either transform is null.
    static float GetDistanceTo(const Engine::Transform* transform, const Engine::Transform* targetTransform);
    static float GetDistanceTo(Engine::Vector3 vector, Engine::Vector3 targetPositiion);
    // |vector.x - targetVector.x|.
    static float GetXDistance(Engine::Vector3 vector, Engine::Vector3 targetVector);
    // Sets the transform's world y. Null does nothing.
    static void SetYPosition(Engine::Transform* transform, float value);
    // The vector with one component replaced.
    static Engine::Vector3 SetX(Engine::Vector3 vector, float value);
    static Engine::Vector3 SetY(Engine::Vector3 vector, float value);
    static Engine::Vector3 SetZ(Engine::Vector3 vector, float value);
    // (x, y, 0) from the 2D vector, with one component replaced.
    static Engine::Vector3 SetX(Engine::Vector2 vector, float value);
    static Engine::Vector3 SetY(Engine::Vector2 vector, float value);
};

}  // namespace Halcyra::Extensions

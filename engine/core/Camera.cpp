/*
 * Converts between world space and screen pixels with a symmetric perspective view, working in
 * camera space from the object's position and rotation. Both directions use the same tangent and
 * aspect, so they undo each other except near zero depth, and the ray is built on the inverse. The
 * clip planes take no part.
 */
#include "engine/core/Camera.h"

#include <cmath>

#include "engine/base/Application.h"
#include "engine/core/Scene.h"

namespace Engine {

Camera* Camera::Main() {
    Camera* found = nullptr;
    Find::Walk([&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return false;
        for (Camera* c : o.GetComponents<Camera>())
            if (c->Enabled() && c->IsMain()) {
                found = c;
                return true;
            }
        return false;
    });
    return found;
}

int Camera::PixelWidth() const { return Application::ScreenWidth(); }
int Camera::PixelHeight() const { return Application::ScreenHeight(); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform()->Rotation()) * (world - transform()->Position());
    float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float aspect = h > 0 ? w / h : 1.0f;
    // Avoids dividing by a depth near zero: such a point reports the screen centre.
    if (std::fabs(local.z) < 1e-6f) return {w * 0.5f, h * 0.5f, local.z};
    float ndcX = local.x / (local.z * tanHalf * aspect);
    float ndcY = local.y / (local.z * tanHalf);
    // With a 90 degree field on a 200 by 100 screen, local (1, 0, 1) gives ndcX 0.5 and lands at
    // pixel (150, 50).
    return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float aspect = h > 0 ? w / h : 1.0f;
    float ndcX = w > 0 ? screen.x / w * 2.0f - 1.0f : 0.0f;
    float ndcY = h > 0 ? screen.y / h * 2.0f - 1.0f : 0.0f;
    Vector3 local{ndcX * screen.z * tanHalf * aspect, ndcY * screen.z * tanHalf, screen.z};
    return transform()->Position() + transform()->Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // Any positive depth gives the same direction; the ray starts at the camera, not at the near
    // plane.
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    Vector3 origin = transform()->Position();
    return {origin, (farPoint - origin).Normalized()};
}

}  // namespace Engine

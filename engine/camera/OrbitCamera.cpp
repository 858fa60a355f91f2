/*
 * Places the camera on a circle round the follow target by blending height and radius from the two
 * rings next to the vertical value, then turning that offset by the horizontal angle.
 */
#include "engine/camera/OrbitCamera.h"

#include <cmath>

namespace Engine {

void OrbitCamera::SetXAxisValue(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Example: 270 gives 270 - 360 * floor(1.25) = -90, and 180 gives -180.
    xAxis_ = degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

OrbitRing OrbitCamera::Ring(int index) const {
    if (index < 0 || index > 2) return {};
    return rings_[index];
}

void OrbitCamera::SetRing(int index, OrbitRing ring) {
    if (index < 0 || index > 2) return;
    rings_[index] = ring;
}

CameraPose OrbitCamera::ComputePose() const {
    Transform* target = Follow();
    if (!target) return VirtualCamera::ComputePose();
    // Linear between the two rings that bracket the vertical value.
    const OrbitRing& lo = yAxis_ <= 0.5f ? rings_[0] : rings_[1];
    const OrbitRing& hi = yAxis_ <= 0.5f ? rings_[1] : rings_[2];
    // Rescales each half to 0..1: 0.75 gives t = 0.5, so the default rings blend to height 3.5 and
    // radius 2.375.
    float t = yAxis_ <= 0.5f ? yAxis_ * 2.0f : (yAxis_ - 0.5f) * 2.0f;
    float height = Mathf::LerpUnclamped(lo.height, hi.height, t);
    float radius = Mathf::LerpUnclamped(lo.radius, hi.radius, t);
    Vector3 position = target->Position() + Quaternion::Euler(0, xAxis_, 0) * Vector3(0, height, -radius);
    CameraPose pose = Aim(position, transform() ? transform()->Rotation() : Quaternion::Identity());
    // Without a look-at target Aim kept the fallback rotation, so the camera is turned to the
    // follow target here.
    if (!LookAt()) {
        Vector3 dir = target->Position() - position;
        if (dir.Normalized() != Vector3::Zero()) pose.rotation = Quaternion::LookRotation(dir);
    }
    return pose;
}

}  // namespace Engine

/*
 * Orbits the camera around a target by mouse, easing towards the wanted angles and distance.
 * Update toggles the lock; FixedUpdate moves the camera only while unlocked and with a target.
 */
#include "shell/CamMouseOrbit.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"

using Engine::Input;
using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;

float CamMouseOrbit::ClampAngle(float angle, float min, float max) {
    // Whole turns cannot be taken off an angle or limit that is not finite, nor counted one by
    // one off a huge one.
    if (!std::isfinite(angle) || !std::isfinite(min) || !std::isfinite(max)) return min;
    // Limits may cross zero: 350 to 10 becomes 350 to 370, and an angle of 5 is then raised to
    // 365, inside the range.
    if (max < min) max += 360.0f * std::ceil((min - max) / 360.0f);
    if (std::fabs(angle) > 3600.0f) angle = std::fmod(angle, 360.0f);
    while (angle > max) angle -= 360.0f;
    while (angle < min) angle += 360.0f;
    // The angle lies in the gap between the limits, so the nearer one wins. For -20 to 80 the
    // middle is 30: 90 is 60 away and gives 80, while 300 is 270 away and gives -20.
    if (angle > max) return angle - (max + min) * 0.5f < 180.0f ? max : min;
    return angle;
}

void CamMouseOrbit::Awake() {
    SetCursor();
    dist = distance;
}

void CamMouseOrbit::Start() {
    const Vector3 angles = transform()->EulerAngles();
    // The names follow the mouse axes: x is the turn about the vertical axis, y the tilt.
    x = angles.y;
    y = angles.x;
    if (auto* body = gameObject()->GetComponent<Engine::Rigidbody>()) body->SetFreezeRotation(true);
}

void CamMouseOrbit::Update() {
    if (!Input::GetMouseButtonDown(1)) return;
    locked = !locked;
    SetCursor();
}

void CamMouseOrbit::FixedUpdate() {
    Engine::Transform* aim = target.Get();
    if (aim == nullptr || locked) return;
    const float step = Engine::Time::DeltaTime();
    x += Input::GetAxis("Mouse X") * xSpeed;
    y -= Input::GetAxis("Mouse Y") * ySpeed;
    distance -= Input::GetAxis("Mouse ScrollWheel") * distSpeed;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    distance = Mathf::Clamp(distance, distMinLimit, distMaxLimit);
    // distance is the wanted value and dist the eased one that places the camera.
    dist = Mathf::Lerp(dist, distance, distDamping * step);
    const Quaternion rotation =
        Quaternion::Slerp(transform()->Rotation(), Quaternion::Euler(y, x, 0), orbitDamping * step);
    transform()->SetRotation(rotation);
    // The eased rotation also sets the offset, so the camera keeps facing the target while it is
    // still turning.
    transform()->SetPosition(aim->Position() + rotation * Vector3(0, 0, -dist));
}

void CamMouseOrbit::SetCursor() const {
    Engine::Cursor::SetVisible(!locked);
    Engine::Cursor::SetLockState(locked ? Engine::CursorLockMode::Locked : Engine::CursorLockMode::None);
}

#pragma once
// A developer's orbit camera around `target`, driven by the mouse on the physics steps: movement
// turns it, the wheel moves it in and out, the right button locks it (and the cursor) in place
// and frees it again. The pitch keeps to yMinLimit..yMaxLimit (as angles), the distance to
// distMinLimit..distMaxLimit; pose and distance ease toward their aims by the damping fractions.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CamMouseOrbit : public Engine::Component {
public:
    CamMouseOrbit() = default;
    CamMouseOrbit(const CamMouseOrbit&) = default;

    // Editor-set.
    Engine::Ref<Engine::Transform> target;
    float distance = 10.0f;
    float xSpeed = 1.0f;
    float ySpeed = 1.0f;
    float distSpeed = 1.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float distMinLimit = 2.0f;
    float distMaxLimit = 20.0f;
    float orbitDamping = 10.0f;
    float distDamping = 10.0f;
    bool locked = false;

    // The pitch angle brought into min..max as the orbit does: the upper limit raised by whole
    // turns above the lower one, the angle by whole turns into the range, and one still above it
    // (the range is under a turn wide) to the nearer limit around the middle.
    static float ClampAngle(float angle, float min, float max);

    float Yaw() const { return x; }
    float Pitch() const { return y; }
    float Distance() const { return dist; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void SetCursor() const;

    float x = 0;
    float y = 0;
    float dist = 0;
};

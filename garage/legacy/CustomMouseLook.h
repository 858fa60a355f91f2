#pragma once
// Touch look for the legacy garage's first-person view: a finger that goes down on the right half
// of the screen turns the view while it moves (pitch on the camera, clamped to -90..90; yaw on
// this object).
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CustomMouseLook : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> cameraTransform;
    float cameraSensitivity = 0;
    // -1 while no finger is tracked.
    int rightFingerId = -1;
    int halfScreenWidth = 0;
    Engine::Vector2 lookInput;
    float cameraPitch = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void GetTouchInput();
    void LookAround();
};

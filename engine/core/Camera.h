#pragma once
// A perspective camera over the screen size of Application. The main camera is the first enabled
// camera marked main on an object active in hierarchy, looked up whenever asked.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace Engine {

class Camera : public Component {
public:
    // Null when there is none this frame (normal).
    static Camera* Main();

    bool IsMain() const { return isMain_; }
    void SetMain(bool main) { isMain_ = main; }
    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    int PixelWidth() const;
    int PixelHeight() const;

    // x, y in pixels from the bottom left; z the distance along the forward axis (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverse for a screen point at depth z (distance along the forward axis).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;

private:
    bool isMain_ = false;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
};

}  // namespace Engine

#pragma once
// A virtual camera that orbits its follow target on three rings (bottom, middle, top). The
// horizontal axis turns it around the target; the vertical axis moves it between the rings.
#include "engine/camera/VirtualCamera.h"

namespace Engine {

// One ring of the orbit: its height above the target and its radius.
struct OrbitRing {
    float height = 0;
    float radius = 0;
};

class OrbitCamera : public VirtualCamera {
public:
    static constexpr int kBottomRing = 0;
    static constexpr int kMiddleRing = 1;
    static constexpr int kTopRing = 2;

    // Degrees around the target; 0 puts the camera behind it (towards -Z). Wraps into [-180, 180).
    float XAxisValue() const { return xAxis_; }
    void SetXAxisValue(float degrees);
    // 0 at the bottom ring, 0.5 at the middle one, 1 at the top; clamped to 0..1.
    float YAxisValue() const { return yAxis_; }
    void SetYAxisValue(float value) { yAxis_ = Mathf::Clamp01(value); }
    // Stored for the caller that feeds vertical input; the camera itself does not read it.
    bool InvertY() const { return invertY_; }
    void SetInvertY(bool invert) { invertY_ = invert; }
    // index: kBottomRing, kMiddleRing or kTopRing; any other index reads a zero ring and is not written.
    OrbitRing Ring(int index) const;
    void SetRing(int index, OrbitRing ring);

    // On the rings around the follow target, facing the look-at target or else the follow target.
    // Without a live follow target: the camera's own pose.
    CameraPose ComputePose() const override;

private:
    float xAxis_ = 0;
    float yAxis_ = 0.5f;
    bool invertY_ = false;
    OrbitRing rings_[3] = {{0.4f, 1.3f}, {2.5f, 3.0f}, {4.5f, 1.75f}};
};

}  // namespace Engine

/*
 * Holds the longer scalar, vector and quaternion routines behind the value types. They keep no
 * state: what has to last between calls, such as the velocity of SmoothDamp, is passed in by the
 * caller. Degenerate input gets a defined answer instead of a division by zero: vectors too short
 * to normalise become the zero vector, and the rotation builders test for exactly that and return
 * the identity. Quaternion results are mostly normalised again before they are returned, which
 * keeps rounding errors from building up.
 */
#include "engine/base/Math.h"

#include <algorithm>

#include "engine/base/Format.h"

namespace Engine {
namespace {

// fmod keeps the sign, so -90 stays -90 and becomes 270 by the addition. A tiny negative such as
// -1e-6 rounds to exactly 360 when 360 is added; the last test turns that into 0 and keeps the
// range half-open.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

}  // namespace

// From 2 towards 10 with maxDelta 3 gives 5; from 9 it gives 10 exactly. A negative maxDelta moves
// away from the target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger value: at 1000 it is 0.001. The second term keeps it
    // above zero when both values are zero, where the strict comparison would otherwise fail.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The lower limit keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x, which is the decay over this step.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance to cover. The target is then moved to match the
    // shortened distance, so originalTo must be saved first for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    // Uses the velocity from the previous step, so it has to come before velocity is overwritten.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the result lies beyond the real target on the side of travel; it then snaps to the
    // target and the velocity becomes 0. The deltaTime test avoids 0/0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

int32_t Mathf::RoundToInt(float v) { return RoundToInt32(v); }
int32_t Mathf::FloorToInt(float v) { return FloorToInt32(v); }
int32_t Mathf::CeilToInt(float v) { return CeilToInt32(v); }
int32_t Mathf::TruncToInt(float v) { return TruncToInt32(v); }

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Zero();
}

float Vector3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, for which acos would return NaN.
    float d = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 normal) {
    float sqr = normal.SqrMagnitude();
    if (sqr < Mathf::Epsilon) return v;
    // Dividing by the squared length lets the normal have any length: (1, 2, 3) with normal (0, 2,
    // 0) gives 4 / 4 = 1 and so (1, 0, 3).
    return v - normal * (Dot(v, normal) / sqr);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    // The test for zero matters when maxDelta is negative, where d / m would be 0/0.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // Each axis is damped on its own, so maxSpeed limits the components and not the length of the
    // velocity.
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

// Expands the rotation matrix of a unit quaternion and applies it. 90 degrees about up has wy = yy
// = 1, which takes forward (0, 0, 1) to right (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    float x2 = x * 2, y2 = y * 2, z2 = z * 2;
    float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    Quaternion qx = AngleAxis(ex, Vector3::Right());
    Quaternion qy = AngleAxis(ey, Vector3::Up());
    Quaternion qz = AngleAxis(ez, Vector3::Forward());
    // The rightmost factor acts first. EulerAngles depends on this order, so the two must change
    // together.
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalize(*this);
    float m02 = 2 * (q.x * q.z + q.y * q.w), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.z * q.w), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m12 = 2 * (q.y * q.z - q.x * q.w);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z), m20 = 2 * (q.x * q.z - q.y * q.w);
    float sa = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sa), ay, az;
    // Close to 90 degrees of pitch, yaw and roll turn about the same axis and cannot be told
    // apart. Roll is then set to 0 and yaw takes it all: Euler(90, 50, 20) reads back as about
    // (90, 30, 0).
    if (std::fabs(sa) < 0.99999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg), WrapDegrees(az * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0) return q;
    // The division by the squared length makes this right for quaternions that are not unit
    // length: (0, 0, 0, 2) gives w = 2 / 4 = 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

namespace {
// Expects perpendicular unit vectors. Each branch divides by four times the component it solves
// first, chosen so that s is not near zero. A half turn about up has diagonal -1, 1, -1, so the
// trace is -1, the third branch gets s = 4, and the result is (0, 1, 0, 0).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::Zero()) {
        // Forward parallel to up: any perpendicular right vector will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f).Normalized();
        // The second cross product makes r point against the helper axis: for f = up the first
        // gives (0, 0, 1) and this one (-1, 0, 0).
        r = Vector3::Cross(r, f).Normalized();
        if (r == Vector3::Zero()) return Identity();
    }
    // Recomputed from f and r, so the up argument need not be perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    // For opposite vectors the cross product and 1 + d both vanish, so a half turn about any
    // perpendicular axis is used. The second choice covers a vector lying along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Normalising (cross, 1 + dot) halves the angle without trigonometry: right to up gives (0, 0,
    // 1, 1), a turn of 90 degrees about z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // q and -q are the same rotation, hence the absolute value above. Angles under about 0.16
    // degrees read as 0, and RotateTowards then returns its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon) return Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Flips b when it lies in the opposite half, so that the blend takes the shorter way round.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Normalize({a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                      a.w + (b.w * sign - a.w) * t});
}

Quaternion Quaternion::Slerp(const Quaternion& qa, const Quaternion& qb, float t) {
    t = Mathf::Clamp01(t);
    Quaternion a = Normalize(qa), b = Normalize(qb);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the weights below would lose
    // precision, while the linear blend is almost the same there.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. A negative maxDegrees is clamped to 0 by
    // Slerp and leaves the rotation where it is.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Engine

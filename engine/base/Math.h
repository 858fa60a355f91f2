/*
 * Defines small value types for positions, colours, areas and rotations, with the short operations
 * inline and the longer ones defined in Math.cpp. Everything is passed and returned by value or
 * const reference, apart from the velocity that SmoothDamp updates for its caller. The vector and
 * quaternion code builds on Mathf for clamping and angle conversion. Equality is exact throughout,
 * which suits tests against constants such as Zero() but not computed values.
 */
#pragma once
// Value types and scalar maths. Left-handed, Y up, Z forward; angles in degrees at every
// interface; everything in single precision.
//  - Mathf: scalar helpers
//  - Vector2, Vector3, Vector4, Color, Rect, Ray
//  - Quaternion (Euler order: z first, then x, then y)
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, not a rounding tolerance: a squared length is below it only
    // when it is exactly 0. Use Approximately to compare computed values.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Expects lo <= hi. NaN fails both comparisons and is returned unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Extrapolates outside 0..1: from 0 to 10 with t = 1.5 gives 15, where Lerp stops at 10.
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Takes y first and returns degrees from -180 to 180: Atan2(1, 0) is 90.
    static float Atan2(float y, float x) { return std::atan2(y, x) * Rad2Deg; }
    static float Log2(float v) { return std::log2(v); }
    static float Abs(float v) { return std::fabs(v); }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // floor rounds down, so negative input wraps upwards: Repeat(-1, 5) is -1 + 5 = 4. The clamp
    // catches rounding at the ends, so the result can equal length. Needs a positive length.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // Lands exactly on target once it is within maxDelta, so callers can test for arrival with ==.
    static float MoveTowards(float current, float target, float maxDelta);
    // Relative tolerance of one millionth of the larger value, so near zero it is extremely tight.
    static bool Approximately(float a, float b);
    // Critically damped step towards target that does not overshoot; delta is the caller's frame delta.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // Saturating conversions: NaN gives 0, out-of-range gives the nearest int32 limit.
    static int32_t RoundToInt(float v);  // halves to even
    static int32_t FloorToInt(float v);
    static int32_t CeilToInt(float v);
    static int32_t TruncToInt(float v);
};

// Two floats, (0, 0) by default. It converts to a Vector3 implicitly, but the way back has to be
// written out.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; compare with the squared limit, for
    // example 25 for a distance of 5.
    float SqrMagnitude() const { return x * x + y * y; }
    // As for Vector3, a vector of length 1e-5 or less gives the zero vector.
    Vector2 Normalized() const;
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    // Multiplies by component: (2, 3) and (4, 5) give (8, 15). It is no dot product.
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use in mixed expressions: a Vector2 passed where a Vector3 is
    // expected lies in the plane z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    // Exact by component. The rotation builders rely on it to recognise the zero vector that
    // Normalized returns for input that is too short.
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    // Explicit because it drops z.
    explicit operator Vector2() const { return {x, y}; }
    // There is no range check: 0 is x, 1 is y, and every other index reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    // The zero vector when the length is below 1e-5.
    Vector3 Normalized() const;
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, since swapping a and b negates the result. Up crossed with forward gives
    // right, which is how LookRotation builds its axes.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Interpolates in a straight line, so the length of a direction changes on the way: halfway
    // from right to up it is about 0.71.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Degrees, 0..180.
    static float Angle(Vector3 a, Vector3 b);
    // Removes the part of v along normal, which may have any length; a zero normal returns v
    // unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    // The caller keeps velocity between frames and passes the same variable again; starting it
    // afresh each time would lose the momentum.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// Plain storage with comparison; it has no arithmetic.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Components are not clamped, so sums and products can leave 0..1. Alpha defaults to 1, which
// makes a default Color opaque black, unlike Clear().
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // Scales alpha as well: White() * 0.5 is half transparent. To darken only, alpha has to be set
    // back afterwards.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

// Stored as the minimum corner and a size, so changing x or y moves the rectangle without resizing
// it.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    // The minimum edges belong to the rectangle and the maximum edges do not: with x = 0 and width
    // = 10, 0 is inside and 10 is outside. Neighbours sharing an edge therefore never both contain
    // a point, and a zero or negative size contains none.
    bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised
    // The parameter is a true distance only while direction has length 1; nothing here normalises
    // it.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rotation, the identity by default. Rotating a vector assumes unit length, which the four-value
// constructor does not enforce, so call Normalized() on hand-made values.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Compares components, so q and -q differ although they are the same rotation; Angle treats
    // them as equal.
    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    // a * b applies b first and then a, so a parent's rotation goes on the left of the local one.
    // The order cannot be swapped.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    // Degrees; composes z, then x, then y.
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Each angle in [0, 360).
    Vector3 EulerAngles() const;
    // The axis may have any length; one too short to normalise gives the identity. 90 degrees
    // about up is about (0, 0.707, 0, 0.707), from the sine and cosine of half the angle.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // A zero quaternion has no inverse and comes back unchanged.
    static Quaternion Inverse(const Quaternion& q);
    // Turns the z axis to forward exactly and the y axis as near to up as that allows. A zero
    // forward gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // The lengths of both vectors are ignored; if either is too short to normalise, the result is
    // the identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // For unit quaternions this is the cosine of half the angle between them, negative when one
    // should be negated to take the shorter way.
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // A zero quaternion becomes the identity.
    static Quaternion Normalize(const Quaternion& q);
    // Normalised linear interpolation, t clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    // Turns at constant speed along the shorter arc, with t clamped to 0..1. Lerp follows the same
    // path but runs faster in the middle of wide angles.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Does not pass the target, so it can be called every frame with a speed times the frame time.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    Quaternion Normalized() const { return Normalize(*this); }
};

}  // namespace Engine

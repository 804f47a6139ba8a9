#pragma once
// Vectors and rotations on glm, with the game's conventions: left-handed, x right, y up,
// z forward; lengths in metres, angles in degrees; Euler angles apply in z, x, y order.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat Euler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of Euler).
Vec3 EulerAngles(Quat rotation);
// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Shortest rotation turning direction `from` into direction `to`.
Quat FromToRotation(Vec3 from, Vec3 to);
// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, Vec3 axis);
// Unsigned angle in degrees between two vectors, 0..180; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);
// Angle in degrees from `from` to `to`, signed by the turn about `axis`.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);

// Interpolates direction (spherically) and length (linearly) apart; t clamped to 0..1.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
// Quaternion slerp and normalised lerp; t clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
Quat Lerp(Quat a, Quat b, float t);
// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

float Clamp(float value, float min, float max);
float Clamp01(float value);
// Linear interpolation with t clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
// Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// Lerp of angles in degrees along the shorter way round.
float LerpAngle(float a, float b, float t);
// Shortest difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);

float Distance(Vec3 a, Vec3 b);
float Length(Vec3 v);
// Unit vector, or zero for a (near) zero vector.
Vec3 Normalized(Vec3 v);
// `v` with its component along unit normal `n` removed.
Vec3 ProjectOnPlane(Vec3 v, Vec3 n);

}  // namespace engine

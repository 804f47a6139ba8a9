/*
 * Implements the vector, quaternion and scalar helpers on glm, converting between degrees and
 * radians around the trigonometric calls. Near-zero lengths and spans are caught by small
 * thresholds before they are divided by. The interpolators pass t through Clamp01, so values
 * outside 0..1 stop at the ends.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270. Results within 1e-4 of
// 360 snap to 0, so rounding noise just below zero does not read as a full turn.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
  return wrapped;
}

// A turn about one axis. A turn of +0 is the identity bit for bit, so it skips the sine and
// cosine: most Euler angles turn about one or two axes. (-0 keeps its signed zeros.)
Quat AxisTurn(float degrees, Vec3 axis) {
  if (degrees == 0.0f && !std::signbit(degrees)) return kIdentity;
  return glm::angleAxis(glm::radians(degrees), axis);
}

}  // namespace

Quat Euler(Vec3 degrees) {
  Quat qx = AxisTurn(degrees.x, kRight);
  Quat qy = AxisTurn(degrees.y, kUp);
  Quat qz = AxisTurn(degrees.z, kForward);
  // The rightmost factor acts first. EulerAngles decomposes exactly this product, so the two must
  // change together.
  return qy * qx * qz;
}

Vec3 EulerAngles(Quat q) {
  // Decompose R = Ry * Rx * Rz: the third row of R is (-sin x ... ) in our order.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  float sinX = -m[2][1];
  // Rounding can push the value just past 1, where asin gives NaN.
  sinX = Clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // Near x = 90 or -90 degrees (from about 89.2) both arguments of each atan2 below approach zero,
  // and y and z can no longer be told apart.
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < kEpsilon) return kIdentity;
  Vec3 f = glm::normalize(forward);
  // In these axes up cross forward is right: y cross z gives x.
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < kEpsilon) {
    // Forward is parallel to up: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  // f and r are perpendicular unit vectors, so u is one too, and the matrix is a pure rotation as
  // quat_cast needs.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  if (glm::length(from) < kEpsilon || glm::length(to) < kEpsilon) return kIdentity;
  return glm::rotation(glm::normalize(from), glm::normalize(to));
}

Quat AngleAxis(float degrees, Vec3 axis) {
  if (glm::length(axis) < kEpsilon) return kIdentity;
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < kEpsilon) return 0.0f;
  float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float unsignedAngle = Angle(from, to);
  // From kRight to kUp about kForward is +90, and the reverse is -90. A zero dot product counts as
  // positive, so opposite vectors give +180.
  float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the absolute value picks the shorter turn. The dot product
  // is the cosine of half the angle: 0.7071 gives 45, doubled to 90.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 1.0f - kEpsilon ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  float la = glm::length(a);
  float lb = glm::length(b);
  // A zero vector has no direction to turn, so the blend is a straight line.
  if (la < kEpsilon || lb < kEpsilon) return Lerp(a, b, t);
  Vec3 da = a / la;
  Vec3 db = b / lb;
  float angle = std::acos(Clamp(glm::dot(da, db), -1.0f, 1.0f));
  Vec3 dir;
  // Nearly equal directions give a cross product too short to serve as an axis.
  if (angle < 1e-4f) {
    dir = da;
  } else {
    Vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < kEpsilon) {
      // Opposite directions: turn about any perpendicular axis.
      axis = glm::cross(da, std::abs(da.y) < 0.99f ? kUp : kRight);
    }
    dir = glm::angleAxis(angle * t, glm::normalize(axis)) * da;
  }
  return dir * (la + (lb - la) * t);
}

Quat Slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // Negating b keeps its rotation but makes the blend take the shorter way.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(
      Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle gives 0 for rotations closer than about 0.16 degrees, so the last step lands on `to` and
  // the division below never sees zero.
  if (angle < kEpsilon) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp(float value, float min, float max) { return std::max(min, std::min(max, value)); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float value) {
  // Only the size of the span is tested, so a > b works: (10, 0, 2.5) gives 0.75.
  if (std::abs(b - a) < kEpsilon) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  Vec3 delta = target - current;
  float dist = glm::length(delta);
  if (dist <= maxDistance || dist < kEpsilon) return target;
  return current + delta / dist * maxDistance;
}

// fmod leaves a value between -360 and 360, so one correction is enough: 350 to 10 is -340, which
// becomes 20.
float DeltaAngle(float current, float target) {
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}

// The result is not wrapped: from 350 to 10 at t = 1 it is 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Distance(Vec3 a, Vec3 b) { return glm::length(b - a); }
float Length(Vec3 v) { return glm::length(v); }

Vec3 Normalized(Vec3 v) {
  float l = glm::length(v);
  return l < 1e-5f ? Vec3(0.0f) : v / l;
}

// `n` must have unit length; a length of 2 would subtract four times the component.
Vec3 ProjectOnPlane(Vec3 v, Vec3 n) { return v - n * glm::dot(v, n); }

}  // namespace engine

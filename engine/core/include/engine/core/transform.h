#pragma once
// Position, rotation and scale of a game object within its parent, and the ordered children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class GameObject;

class Transform {
public:
  explicit Transform(GameObject& owner) : gameObject(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return *gameObject; }
  Transform* Parent() const { return parent; }
  // Re-parents, keeping the world pose when `keepWorld` is true.
  void SetParent(Transform* newParent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  // First child with that name, or a path "a/b/c" of names below this transform.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  Transform& Root();

  // The pose within the parent, written only through these setters: each write (and each new
  // parent) changes PoseVersion(), so a system keeping a copy of the pose (the physics) reads it
  // again only when it changed.
  Vec3 LocalPosition() const { return localPosition; }
  Quat LocalRotation() const { return localRotation; }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalPosition(Vec3 position) {
    localPosition = position;
    ++poseVersion;
  }
  void SetLocalRotation(Quat rotation) {
    localRotation = rotation;
    ++poseVersion;
  }
  void SetLocalScale(Vec3 scale) {
    localScale = scale;
    ++poseVersion;
  }
  uint32_t PoseVersion() const { return poseVersion; }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
  Vec3 LocalEulerAngles() const { return engine::EulerAngles(localRotation); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }
  // Scale accumulated from the root (ignores rotation shear).
  Vec3 LossyScale() const;
  void SetPositionAndRotation(Vec3 world, Quat rotation);

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  // Turns so that forward points at `target` (world position).
  void LookAt(Vec3 target, Vec3 worldUp = kUp);
  void Translate(Vec3 delta, bool inWorldSpace = false);
  void Rotate(Vec3 eulerDegrees, bool inWorldSpace = false);

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }
  Mat4 LocalToWorld() const;

private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject;
  Transform* parent = nullptr;
  uint32_t poseVersion = 0;  // next to the parent: the physics reads both at every step
  Vec3 localPosition{0.0f};
  Quat localRotation = kIdentity;
  Vec3 localScale{1.0f};
  std::vector<Transform*> children;
};

}  // namespace engine

#pragma once
// Position, rotation and scale of a game object within its parent, and the ordered children.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class GameObject;
struct TransformWatcher;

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

  // The pose within the parent, written only through these setters, so that the watcher of a
  // watched transform (below) hears of every change.
  Vec3 LocalPosition() const { return localPosition; }
  Quat LocalRotation() const { return localRotation; }
  Vec3 LocalScale() const { return localScale; }
  void SetLocalPosition(Vec3 position) {
    localPosition = position;
    Moved();
  }
  void SetLocalRotation(Quat rotation) {
    localRotation = rotation;
    Moved();
  }
  void SetLocalScale(Vec3 scale) {
    localScale = scale;
    Moved();
  }

  // For the system that keeps copies of poses (World::SetTransformWatcher): a transform watched
  // under `key` tells the watcher when its pose is written or it is re-parented, and when it is
  // destroyed; watched `withParents`, also when a transform above it is written or re-parented.
  // Key 0 ends the watch. Transforms nobody watches, with none watched below, pay one test.
  void Watch(uint32_t key, bool withParents);
  uint32_t WatchKey() const { return watchKey; }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  // The world rotation from `ancestorRotation`, the world rotation of `ancestor` (this transform
  // or one above it), multiplied in Rotation()'s order so the bits are the same; saves the walk
  // above the ancestor for a caller that has its rotation. Rotation() when `ancestor` is not above.
  Quat RotationBelow(const Transform& ancestor, Quat ancestorRotation) const;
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
  void Moved() {
    if (watchKey != 0 || watchedBelow != 0) TellWatcher();
  }
  // Tells the watcher of this transform's watch and of the watches with parents below it.
  void TellWatcher();
  void TellBelow(const TransformWatcher& watcher) const;
  // Adds `delta` to the count of watches with parents below each transform above this one.
  void CountAbove(int delta) const;
  // Leaves its parent and its watcher for good, its children already gone: the object is being
  // destroyed.
  void Detach();

  GameObject* gameObject;
  Transform* parent = nullptr;
  uint32_t watchKey = 0;  // 0: not watched
  bool watchWithParents = false;
  uint32_t watchedBelow = 0;  // watches with parents in the transforms below this one
  Vec3 localPosition{0.0f};
  Quat localRotation = kIdentity;
  Vec3 localScale{1.0f};
  std::vector<Transform*> children;
};

}  // namespace engine

/*
 * Keeps the parent and child links of a transform tree and converts poses between local and world
 * space. Only local poses are stored; world values are worked out by walking the parents at each
 * call. Changing a parent relinks both child lists, can restore the world pose, tells the watcher
 * and then the game object. Each transform also counts the watches below it that follow parent
 * moves, so a notification can skip subtrees without any.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform_watcher.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// A scale safe to divide by: a flattened axis maps to its plane; the sign (a mirror) is kept.
Vec3 Divisible(Vec3 scale) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(scale[i]) < 1e-6f) scale[i] = scale[i] < 0.0f ? -1e-6f : 1e-6f;
  }
  return scale;
}

}  // namespace

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[static_cast<size_t>(index)];
}

// Takes the first child that matches each part and does not backtrack: with two children "a",
// "a/b" looks only in the first. An empty path gives null, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children) {
      if (child->gameObject->name == part) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::SiblingIndex() const {
  if (parent == nullptr) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent != nullptr) t = t->parent;
  return *t;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent) return;
  for (Transform* p = newParent; p != nullptr; p = p->parent) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose must be read while the old parent is still linked; afterwards it would come out
  // relative to the new one.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  // The watches with parents at and below it now hang below the new parents.
  const int carried = static_cast<int>(watchedBelow) + (watchWithParents ? 1 : 0);
  // Both counts walk up from `parent`, so the old ancestors are reduced before the link changes
  // and the new ones raised after it.
  CountAbove(-carried);
  if (parent != nullptr) std::erase(parent->children, this);
  parent = newParent;
  if (parent != nullptr) parent->children.push_back(this);
  CountAbove(carried);
  if (keepWorld) {
    SetPositionAndRotation(worldPos, worldRot);
    // Dividing by the parent's scale undoes it: a world scale of 6 under a parent of 2 gives a
    // local scale of 3.
    Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3(1.0f);
    localScale = worldScale / Divisible(parentScale);
  }
  TellWatcher();
  gameObject->OnParentChanged();
}

// A key of 0 ends the watch. Ancestors change by the difference only, so repeating the same watch
// does not count it twice.
void Transform::Watch(uint32_t key, bool withParents) {
  const int before = watchWithParents ? 1 : 0;
  watchKey = key;
  watchWithParents = key != 0 && withParents;
  CountAbove((watchWithParents ? 1 : 0) - before);
}

void Transform::CountAbove(int delta) const {
  if (delta == 0) return;
  for (Transform* p = parent; p != nullptr; p = p->parent) {
    p->watchedBelow = static_cast<uint32_t>(static_cast<int>(p->watchedBelow) + delta);
  }
}

// This transform's own watch is told whether or not it follows parents, because the move is its
// own; those below are told only if they do.
void Transform::TellWatcher() {
  const TransformWatcher& watcher = gameObject->world().transformWatcher();
  if (watcher.moved == nullptr) return;
  if (watchKey != 0) watcher.moved(watcher.self, watchKey);
  if (watchedBelow == 0) return;
  for (const Transform* child : children) child->TellBelow(watcher);
}

void Transform::TellBelow(const TransformWatcher& watcher) const {
  if (watchWithParents) watcher.moved(watcher.self, watchKey);
  // Ends the descent early when no transform below follows its parents.
  if (watchedBelow == 0) return;
  for (const Transform* child : children) child->TellBelow(watcher);
}

void Transform::Detach() {
  if (watchKey != 0) {
    const TransformWatcher& watcher = gameObject->world().transformWatcher();
    // The key is saved because Watch(0) clears it, and Watch runs while the parent is still linked
    // so the ancestors' counts drop.
    const uint32_t key = watchKey;
    Watch(0, false);
    if (watcher.gone != nullptr) watcher.gone(watcher.self, key);
  }
  if (parent == nullptr) return;
  // Children go from the back, so the search from the back stops at once.
  auto& siblings = parent->children;
  if (auto it = std::find(siblings.rbegin(), siblings.rend(), this); it != siblings.rend()) {
    // A reverse iterator's base is one past its element, so stepping on first makes base land on
    // the element itself.
    siblings.erase(std::next(it).base());
  }
  parent = nullptr;
}

Vec3 Transform::Position() const { return parent == nullptr ? localPosition : parent->TransformPoint(localPosition); }

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent == nullptr ? world : parent->InverseTransformPoint(world));
}

// Walked in a loop rather than by recursion, in the recursion's order, so the bits do not change:
// a rotation is the product from the root down, (((r0 * r1) * r2) * ...), and a point goes up
// from the leaf through each parent's local pose.
Quat Transform::Rotation() const {
  if (parent == nullptr) return localRotation;
  constexpr int kChain = 32;
  const Transform* chain[kChain];
  int count = 0;
  const Transform* above = this;
  // Fills the chain leaf first; for a leaf with two ancestors the product then starts at chain[2],
  // the root, and ends at chain[0].
  for (; above != nullptr && count < kChain; above = above->parent) chain[count++] = above;
  // A chain deeper than kChain takes the rest above by recursion.
  Quat rotation = above == nullptr ? chain[--count]->localRotation : above->Rotation();
  while (count > 0) rotation = rotation * chain[--count]->localRotation;
  return rotation;
}

// Saves the walk above an ancestor whose world rotation is already known. If the ancestor is not
// met within 32 links, the full Rotation is used instead.
Quat Transform::RotationBelow(const Transform& ancestor, Quat ancestorRotation) const {
  constexpr int kChain = 32;
  const Transform* chain[kChain];
  int count = 0;
  const Transform* t = this;
  for (; t != nullptr && t != &ancestor && count < kChain; t = t->parent) chain[count++] = t;
  if (t != &ancestor) return Rotation();
  Quat rotation = ancestorRotation;
  while (count > 0) rotation = rotation * chain[--count]->localRotation;
  return rotation;
}

void Transform::SetRotation(Quat world) {
  // Since world = parent * local, the local rotation is the parent's inverse times the world one.
  SetLocalRotation(parent == nullptr ? world : glm::inverse(parent->Rotation()) * world);
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate when a rotated
// child sits under an uneven scale.
Vec3 Transform::LossyScale() const { return parent == nullptr ? localScale : parent->LossyScale() * localScale; }

void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 forward = target - Position();
  // A target at almost the same position gives no direction, so the rotation stays as it is.
  if (glm::length(forward) > 1e-6f) SetRotation(LookRotation(forward, worldUp));
}

void Transform::Translate(Vec3 delta, bool inWorldSpace) {
  SetPosition(Position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 eulerDegrees, bool inWorldSpace) {
  Quat q = Euler(eulerDegrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    SetRotation(q * Rotation());
  } else {
    SetLocalRotation(localRotation * q);
  }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Transform* t = this; t != nullptr; t = t->parent)
    p = t->localRotation * (t->localScale * p) + t->localPosition;
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // The recursion undoes the root's pose first and this one's last, the reverse of TransformPoint.
  Vec3 p = parent == nullptr ? world : parent->InverseTransformPoint(world);
  return (glm::inverse(localRotation) * (p - localPosition)) / Divisible(localScale);
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local =
      glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.0f), localScale);
  return parent == nullptr ? local : parent->LocalToWorld() * local;
}

}  // namespace engine

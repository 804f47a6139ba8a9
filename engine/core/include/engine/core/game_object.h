#pragma once
// A game object: name, tag, physics layer, active flag, one transform and its components.
// Objects are owned by the world; scenes list their roots.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/message_arg.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
  GameObject(World& world, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  // The scene that holds the object; nullptr for templates.
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  // The world's tag index follows the change, so FindWithTag finds the object under its new tag.
  void SetTag(std::string_view value);
  int layer = 0;  // physics layer, 0..31

  bool activeSelf() const { return activeSelf_; }
  // Activation runs OnEnable/OnDisable (and a first Awake) down the hierarchy.
  void SetActive(bool value);
  bool activeInHierarchy() const;
  bool CompareTag(std::string_view other) const { return tag_ == other; }
  // Destroy was called on it or a parent; it gets no more callbacks.
  bool IsDestroying() const { return destroying; }

  // Adds a component; on a live, active object it is created (Awake) and enabled at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), TypeOf<T>());
    return ref;
  }
  // Attaches a component made elsewhere (content loading, template copies).
  Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) out.push_back(t);
    }
  }
  // This object first, then its children depth-first in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (Transform* child : transform_.Children()) {
      child->Owner().GetComponentsInChildren(out, includeInactive);
    }
  }
  // This object first, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
      const GameObject& o = t->Owner();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  // Calls method `name` on every component of this object that has it. Returns whether any
  // received it; a required receiver that is missing is logged as an error.
  bool SendMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);
  // The same for this object and then each parent up to the root.
  bool SendMessageUpwards(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);

  // A new child object at the parent's origin (local pose identity).
  GameObject& CreateChild(std::string childName);

private:
  friend class Scene;
  friend class Transform;
  friend class World;
  void OnParentChanged();
  bool DeliverMessage(std::string_view messageName, uint32_t nameHash, const MessageArg& arg);

  World* world_;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components;
  std::vector<const MethodTable*> methodTables;  // by component: GetMethods(), read once when attached
  bool activeSelf_ = true;
  bool destroying = false;
  bool live = false;  // created: its components get callbacks (never for templates)
  size_t storageIndex = 0;
  size_t rootIndex = 0;  // its place in its scene's root list while it is a root
  size_t tagSlot = 0;    // its place in the world's list of the objects carrying its tag
};

}  // namespace engine

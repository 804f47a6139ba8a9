#pragma once
// The parts of content files around the components' own fields, declared once with the field
// visitor so that loading and dumping share them.
#include <string>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"

namespace engine {

// An object's own settings: name, tag, layer, active and its local transform.
struct ObjectRecord {
  struct TransformRecord {
    Vec3 position{0.0f};
    Quat rotation = kIdentity;  // Euler angles in degrees in files
    Vec3 scale{1.0f};
    void VisitFields(FieldVisitor& v) {
      Visit(v, "position", position);
      Visit(v, "rotation", rotation);
      Visit(v, "scale", scale);
    }
  };

  std::string name;
  std::string tag;
  int layer = 0;
  bool active = true;
  TransformRecord transform;

  static ObjectRecord Of(const GameObject& object) {
    const Transform& t = object.transform();
    return {object.name,
            object.tag(),
            object.layer,
            object.activeSelf(),
            {t.LocalPosition(), t.LocalRotation(), t.LocalScale()}};
  }
  void ApplyTo(GameObject& object) const {
    object.name = name;
    object.SetTag(tag);
    object.layer = layer;
    object.SetActive(active);
    Transform& t = object.transform();
    t.SetLocalPosition(transform.position);
    t.SetLocalRotation(transform.rotation);
    t.SetLocalScale(transform.scale);
  }
  void VisitFields(FieldVisitor& v) {
    Visit(v, "name", name);
    Visit(v, "tag", tag);
    Visit(v, "layer", layer);
    Visit(v, "active", active);
    Visit(v, "transform", transform);
  }
};

// The settings of a component entry around its fields; only behaviours have "enabled".
struct ComponentRecord {
  std::string type;
  bool enabled = true;
  bool hasEnabled = false;
  void VisitFields(FieldVisitor& v) {
    Visit(v, "type", type);
    if (hasEnabled) Visit(v, "enabled", enabled);
  }
};

// One change a template instance makes to an object of its copy: `path` below the instance root
// (empty: the root itself), its active flag, and the fields of its first component of `type`.
struct OverrideRecord {
  std::string path;
  std::string type;
  bool active = true;
  bool enabled = true;
  bool hasType = false;
  bool hasEnabled = false;
  void VisitFields(FieldVisitor& v) {
    Visit(v, "path", path);
    Visit(v, "active", active);
    if (hasType) Visit(v, "type", type);
    if (hasEnabled) Visit(v, "enabled", enabled);
  }
};

}  // namespace engine

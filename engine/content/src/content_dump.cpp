/*
 * Writes live scenes back out as JSON text in the shape of content files. DumpObjects walks the
 * root objects of one scene, and DumpObject writes an object's settings, components and children
 * recursively through the same VisitFields declarations that loading uses. One DumpNames per scene
 * turns references into names and caches path segments, so the tree must not change during a dump.
 * Objects and components being destroyed are left out.
 */
#include "engine/content/content_dump.h"

#include <unordered_map>

#include "content_records.h"
#include "engine/content/asset.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "json_field_writer.h"
#include "object_paths.h"

namespace engine {
namespace {

const GameObject& RootOf(const GameObject& object) {
  const Transform* t = &object.transform();
  while (t->Parent() != nullptr) t = t->Parent();
  return t->Owner();
}

// Names targets as a file of `scene` would: paths within it, templates and assets by id. Paths
// are written so that each names one object (see object_paths.h).
class DumpNames final : public ReferenceNames {
public:
  DumpNames(const Scene& dumped, const ContentLibrary* contentLibrary) : scene(dumped), library(contentLibrary) {}

  Json Name(const Object& target, const RefKind& /*kind*/) override {
    if (const auto* asset = dynamic_cast<const Asset*>(&target)) return Json{{"asset", asset->id}};
    const auto* object = dynamic_cast<const GameObject*>(&target);
    // A reference to a component is written as the path of the object that holds it; the
    // component's type is not part of the name.
    if (const auto* component = dynamic_cast<const Component*>(&target)) object = &component->gameObject();
    // A target that is neither asset, object nor component becomes JSON null.
    if (object == nullptr) return nullptr;
    const std::string path = PathOf(*object);
    // Only targets in the dumped scene get a bare path; those in another scene carry its name as
    // well, since the same path may exist in both.
    if (object->scene() == &scene) return path;
    if (object->scene() != nullptr) return Json{{"scene", object->scene()->name}, {"path", path}};
    const GameObject& root = RootOf(*object);
    // An object in no scene is taken as part of a template. Without a library, or when it does not
    // know the root, the root's own name stands in for the id.
    std::string_view id = library != nullptr ? library->TemplateId(root) : std::string_view{};
    Json name{{"template", id.empty() ? root.name : std::string(id)}};
    // The path starts at the root's name: a child Gun under the root Enemy gives {"template": id,
    // "path": "Enemy/Gun"}, while the root itself needs no path.
    if (object != &root) name["path"] = path;
    return name;
  }

private:
  // "Root/Child[1]/Grandchild" from the object's root.
  std::string PathOf(const GameObject& object) {
    std::string path = SegmentOf(object);
    for (const Transform* t = object.transform().Parent(); t != nullptr; t = t->Parent()) {
      path = SegmentOf(t->Owner()) + "/" + path;
    }
    return path;
  }

  // The object's segment among its live siblings; a parent's children are named all at once.
  const std::string& SegmentOf(const GameObject& object) {
    if (auto it = segments.find(&object); it != segments.end()) return it->second;
    std::vector<const GameObject*> siblings;
    if (const Transform* parent = object.transform().Parent()) {
      for (const Transform* child : parent->Children()) {
        if (!child->Owner().IsDestroying()) siblings.push_back(&child->Owner());
      }
    } else if (object.scene() != nullptr) {
      for (const GameObject* root : object.scene()->RootObjects()) {
        if (!root->IsDestroying()) siblings.push_back(root);
      }
    }
    std::vector<std::string> names = PathSegments(siblings);
    // Stores the whole sibling group, so the next sibling is a cache hit. The emplace below does
    // not overwrite: it returns the segment just stored, and adds the plain name only if the
    // object was not among the siblings.
    for (size_t i = 0; i < siblings.size(); ++i) segments.emplace(siblings[i], std::move(names[i]));
    // A template root, or an object on its way out: its name.
    return segments.emplace(&object, object.name).first->second;
  }

  const Scene& scene;
  const ContentLibrary* library;
  std::unordered_map<const GameObject*, std::string> segments;
};

Json DumpObject(const GameObject& object, ReferenceNames& names) {
  Json record = Json::object();
  ObjectRecord settings = ObjectRecord::Of(object);
  JsonFieldWriter writer(record, names);
  settings.VisitFields(writer);

  Json components = Json::array();
  for (const auto& c : object.Components()) {
    if (c->IsDestroying()) continue;
    const auto* behaviour = dynamic_cast<const Behaviour*>(c.get());
    // Only behaviours set hasEnabled; for other components the visitor skips "enabled", so the key
    // does not appear in the entry.
    ComponentRecord entrySettings{std::string(c->Type().name), behaviour == nullptr || behaviour->enabled(),
                                  behaviour != nullptr};
    Json entry = Json::object();
    JsonFieldWriter entryWriter(entry, names);
    entrySettings.VisitFields(entryWriter);
    Json fields = Json::object();
    JsonFieldWriter fieldWriter(fields, names);
    c->VisitFields(fieldWriter);
    entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  Json children = Json::array();
  for (const Transform* child : object.transform().Children()) {
    if (!child->Owner().IsDestroying()) children.push_back(DumpObject(child->Owner(), names));
  }
  // Added last because keys keep insertion order: the settings come first, then components, then
  // the children.
  record["components"] = std::move(components);
  record["children"] = std::move(children);
  return record;
}

Json DumpObjects(const Scene& scene, const ContentLibrary* library) {
  // A fresh namer for each scene, since which references count as local depends on the scene being
  // dumped.
  DumpNames names(scene, library);
  Json objects = Json::array();
  for (const GameObject* root : scene.RootObjects()) {
    if (!root->IsDestroying()) objects.push_back(DumpObject(*root, names));
  }
  return objects;
}

}  // namespace

std::string DumpScene(const Scene& scene, const ContentLibrary* library) {
  return PrettyText(Json{{"objects", DumpObjects(scene, library)}});
}

std::string DumpScenes(const World& world, const ContentLibrary* library) {
  Json scenes = Json::array();
  for (const Scene* scene : world.LoadedScenes()) {
    scenes.push_back(Json{{"name", scene->name}, {"objects", DumpObjects(*scene, library)}});
  }
  const Scene& survivors = world.SurvivorScene();
  // The survivor scene is listed after the loaded ones, and only when it has root objects.
  if (!survivors.RootObjects().empty()) {
    scenes.push_back(Json{{"name", survivors.name}, {"objects", DumpObjects(survivors, library)}});
  }
  return PrettyText(Json{{"scenes", std::move(scenes)}});
}

}  // namespace engine

#include "engine/content/content_dump.h"

#include "content_records.h"
#include "engine/content/asset.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "json_field_writer.h"

namespace engine {
namespace {

// "Root/Child/Grandchild" from the object's root.
std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().Parent(); t != nullptr; t = t->Parent()) {
    path = t->Owner().name + "/" + path;
  }
  return path;
}

const GameObject& RootOf(const GameObject& object) {
  const Transform* t = &object.transform();
  while (t->Parent() != nullptr) t = t->Parent();
  return t->Owner();
}

// Names targets as a file of `scene` would: paths within it, templates and assets by id.
class DumpNames final : public ReferenceNames {
public:
  DumpNames(const Scene& dumped, const ContentLibrary* contentLibrary) : scene(dumped), library(contentLibrary) {}

  Json Name(const Object& target, const RefKind& /*kind*/) override {
    if (const auto* asset = dynamic_cast<const Asset*>(&target)) return Json{{"asset", asset->id}};
    const auto* object = dynamic_cast<const GameObject*>(&target);
    if (const auto* component = dynamic_cast<const Component*>(&target)) object = &component->gameObject();
    if (object == nullptr) return nullptr;
    const std::string path = PathOf(*object);
    if (object->scene() == &scene) return path;
    if (object->scene() != nullptr) return Json{{"scene", object->scene()->name}, {"path", path}};
    const GameObject& root = RootOf(*object);
    std::string_view id = library != nullptr ? library->TemplateId(root) : std::string_view{};
    Json name{{"template", id.empty() ? root.name : std::string(id)}};
    if (object != &root) name["path"] = path;
    return name;
  }

private:
  const Scene& scene;
  const ContentLibrary* library;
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
  record["components"] = std::move(components);
  record["children"] = std::move(children);
  return record;
}

Json DumpObjects(const Scene& scene, const ContentLibrary* library) {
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
  if (!survivors.RootObjects().empty()) {
    scenes.push_back(Json{{"name", survivors.name}, {"objects", DumpObjects(survivors, library)}});
  }
  return PrettyText(Json{{"scenes", std::move(scenes)}});
}

}  // namespace engine

/*
 * Turns the JSON records of one content file into live objects. Each record yields a new object
 * with its components and children, or a copy of a template with overrides applied; component
 * fields are read at once and queued for a later pass that resolves references. That pass needs
 * the full list of roots, so it must follow the last load, and the JSON document must stay alive
 * and unchanged until it is done. Faults are reported with their JSON pointer and loading goes on
 * where it can, so one run can list several.
 */
#include "tree_loader.h"

#include "content_records.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Valid layers are 0 to 31. The message for a bad layer spells out that range, so change both
// together.
constexpr int kLayerCount = 32;

// The result points into `record` and is valid only while that stays alive and unmodified; nullptr
// means the key is absent, not that its value is null.
const Json* Member(const Json& record, const char* key) {
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// The first component of `object` whose registered type is `typeName`.
Component* FindByType(const GameObject& object, std::string_view typeName) {
  for (const auto& c : object.Components()) {
    // Compares the exact registered name, so the name of a base type does not match a derived
    // component.
    if (!c->IsDestroying() && c->Type().name == typeName) return c.get();
  }
  return nullptr;
}

}  // namespace

TreeLoader::TreeLoader(ContentLibrary& contentLibrary, World& targetWorld, Scene* targetScene, FileErrors& sink)
    : LibraryTargets(contentLibrary, targetWorld, sink.Out()), scene(targetScene), fileErrors(sink) {}

template <class Fn>
void TreeLoader::ForEachIn(const Json& record, const char* key, const std::string& pointer, std::string_view what,
                           Fn&& fn) {
  const Json* list = Member(record, key);
  // A missing key is the same as an empty list. For pointer "/objects/2" and key "components", the
  // first element is handed on as "/objects/2/components/0".
  if (list == nullptr) return;
  const std::string listPointer = PointerTo(pointer, key);
  if (!list->is_array()) return fileErrors.Expected(listPointer, what, *list);
  for (size_t i = 0; i < list->size(); ++i) fn((*list)[i], PointerTo(listPointer, i));
}

GameObject& TreeLoader::Create(GameObject* parent) {
  // A template's children are templates too, so CreateChild serves both kinds of tree.
  GameObject* object = parent != nullptr  ? &parent->CreateChild("GameObject")
                       : scene != nullptr ? &world.CreateObject("GameObject", scene)
                                          : &world.CreateTemplate("GameObject");
  // Only roots are recorded; path lookup reaches the children through their parents.
  if (parent == nullptr) roots.push_back(object);
  return *object;
}

GameObject* TreeLoader::Load(const Json& record, const std::string& pointer, GameObject* parent) {
  if (!record.is_object()) {
    fileErrors.Expected(pointer, "an object record", record);
    return nullptr;
  }
  // The mere presence of "template" decides the kind of record. The names passed to ReadValues
  // below are the keys this class handles itself, outside the settings record.
  const bool isInstance = record.contains("template");
  GameObject* object = isInstance ? Instantiate(record, pointer, parent) : &Create(parent);
  if (object == nullptr) return nullptr;

  // The object's own settings; an instance starts from its template's.
  ObjectRecord settings = ObjectRecord::Of(*object);
  if (isInstance) {
    ReadValues(settings, record, pointer, fileErrors, {"template", "overrides"});
  } else {
    ReadValues(settings, record, pointer, fileErrors, {"components", "children"});
  }
  if (settings.layer < 0 || settings.layer >= kLayerCount) {
    fileErrors.Expected(PointerTo(pointer, "layer"), "a layer from 0 to 31", settings.layer);
    // Falls back to layer 0 after reporting, so the object is still made and the rest of its
    // record still checked.
    settings.layer = 0;
  }
  settings.ApplyTo(*object);

  if (isInstance) {
    ForEachIn(record, "overrides", pointer, "a list of overrides",
              [&](const Json& entry, const std::string& at) { ApplyOverride(entry, at, *object); });
    return object;
  }
  ForEachIn(record, "components", pointer, "a list of components",
            [&](const Json& entry, const std::string& at) { LoadComponent(entry, at, *object); });
  // Recursion makes the tree in file order, parents before children. The result is ignored: a
  // child that could not be made has been reported, and its siblings still load.
  ForEachIn(record, "children", pointer, "a list of objects",
            [&](const Json& child, const std::string& at) { Load(child, at, object); });
  return object;
}

GameObject* TreeLoader::Instantiate(const Json& record, const std::string& pointer, GameObject* parent) {
  // The const operator[] requires the key to exist; Load has checked that before calling.
  const Json& id = record["template"];
  const std::string idPointer = PointerTo(pointer, "template");
  if (!id.is_string()) {
    fileErrors.Expected(idPointer, "a template id", id);
    return nullptr;
  }
  if (scene == nullptr) {
    fileErrors.Add(idPointer, "a template cannot hold instances of other templates");
    return nullptr;
  }
  // Faults inside the template's own file go to `errors` under that file, while the entry added
  // below marks the place in this file that asked for it.
  Loaded<GameObject> source = library.LoadTemplate(id.get<std::string>(), world, errors);
  if (source.value == nullptr) {
    fileErrors.Add(idPointer, source.status.detail);
    return nullptr;
  }
  // The copy keeps the template's local pose within its parent, as a file places it.
  GameObject& copy = world.Instantiate(*source.value, parent != nullptr ? &parent->transform() : nullptr);
  // Instances at the top level count as roots like created objects, so paths can start at them and
  // reach into the copied tree.
  if (parent == nullptr) roots.push_back(&copy);
  return &copy;
}

void TreeLoader::LoadComponent(const Json& entry, const std::string& pointer, GameObject& object) {
  if (!entry.is_object()) return fileErrors.Expected(pointer, "a component record", entry);
  const std::string typePointer = PointerTo(pointer, "type");
  const Json* type = Member(entry, "type");
  if (type == nullptr || !type->is_string()) {
    // A missing type is reported as a null value; a type of the wrong kind is reported as it
    // stands.
    return fileErrors.Expected(typePointer, "the name of a component type", type != nullptr ? *type : Json());
  }
  const std::string& typeName = type->get_ref<const std::string&>();
  const TypeInfo* info = TypeRegistry::Global().Find(typeName);
  if (info == nullptr) return fileErrors.Add(typePointer, "unknown component type '" + typeName + "'");
  std::unique_ptr<Component> component = info->create();
  if (component == nullptr) {
    return fileErrors.Add(typePointer, "component type '" + typeName + "' has no default constructor to load it with");
  }

  // A component starts out enabled unless its record says otherwise; the last member tells whether
  // the flag applies to this type at all.
  ComponentRecord settings{typeName, true, info->isBehaviour};
  ReadValues(settings, entry, pointer, fileErrors, {"fields"});
  // The cast relies on isBehaviour. The flag is set while the component still belongs to no
  // object, so it is already in place when Attach runs.
  if (info->isBehaviour) static_cast<Behaviour&>(*component).enabled(settings.enabled);

  // Attached before its fields are read, so VisitFields may use its object; inside a build it
  // wakes only once the whole file is loaded.
  Component& attached = object.Attach(std::move(component), *info);
  if (const Json* fields = Member(entry, "fields")) ReadFields(attached, *fields, PointerTo(pointer, "fields"));
}

// Resolves the target object first, then the component, and only then changes anything, so an
// entry with a bad path or type has no effect. Without a path the target is the instance itself;
// without a type only object settings can change.
void TreeLoader::ApplyOverride(const Json& entry, const std::string& pointer, GameObject& instance) {
  if (!entry.is_object()) return fileErrors.Expected(pointer, "an override record", entry);
  OverrideRecord change;
  const Json* path = Member(entry, "path");
  if (path != nullptr) {
    if (!path->is_string()) return fileErrors.Expected(PointerTo(pointer, "path"), "a path below the instance", *path);
    change.path = path->get<std::string>();
  }
  GameObject* target = &instance;
  if (!change.path.empty()) {
    Transform* found = instance.transform().Find(change.path);
    if (found == nullptr) {
      return fileErrors.Add(PointerTo(pointer, "path"), "the instance has no object at '" + change.path + "'");
    }
    target = &found->Owner();
  }
  Component* component = nullptr;
  if (const Json* type = Member(entry, "type")) {
    if (!type->is_string())
      return fileErrors.Expected(PointerTo(pointer, "type"), "the name of a component type", *type);
    change.type = type->get<std::string>();
    change.hasType = true;
    // Picks the first live match, so a second component of the same type on that object cannot be
    // reached by an override.
    component = FindByType(*target, change.type);
    if (component == nullptr) {
      return fileErrors.Add(PointerTo(pointer, "type"), "'" + (change.path.empty() ? instance.name : change.path) +
                                                            "' has no " + change.type + " component");
    }
  }
  // Casting a null component gives null too, so an entry without a type and one for a component
  // that is no behaviour both end up without an enabled flag.
  auto* behaviour = dynamic_cast<Behaviour*>(component);
  // Seeded from the present state because the values are written back below even when the entry
  // does not mention them; defaults could otherwise switch the object or behaviour on or off.
  change.active = target->activeSelf();
  change.hasEnabled = behaviour != nullptr;
  change.enabled = behaviour != nullptr && behaviour->enabled();

  ReadValues(change, entry, pointer, fileErrors, {"fields"});
  target->SetActive(change.active);
  if (behaviour != nullptr) behaviour->enabled(change.enabled);

  // `active` has been applied by now, so fields without a type are reported but that change stays.
  if (const Json* fields = Member(entry, "fields")) {
    if (component == nullptr)
      return fileErrors.Add(PointerTo(pointer, "fields"), "fields need the component's \"type\"");
    ReadFields(*component, *fields, PointerTo(pointer, "fields"));
  }
}

void TreeLoader::ReadFields(Component& component, const Json& fields, const std::string& pointer) {
  ReadValues(component, fields, pointer, fileErrors);
  // Keeps addresses, not copies, of the component and its JSON. Two overrides of one component
  // queue two entries, which are bound in file order.
  pending.push_back({&component, &fields, pointer});
}

void TreeLoader::BindReferences() {
  // Built here, not earlier, because the index is a snapshot: objects made afterwards would not be
  // found. The loader passes itself to the reader as the place to look up targets.
  paths = std::make_unique<ObjectPaths>(roots, "in this file");
  for (const Pending& p : pending) {
    JsonFieldReader reader(*p.fields, p.pointer, JsonFieldReader::Pass::References, fileErrors, this);
    p.component->VisitFields(reader);
  }
}

GameObject* TreeLoader::ObjectAt(std::string_view path, std::string& problem) {
  // Before BindReferences there is no index; the result is then nullptr and `problem` is left
  // untouched.
  return paths != nullptr ? paths->Find(path, problem) : nullptr;
}

GameObject* TreeLoader::SceneObjectAt(std::string_view sceneName, std::string_view path, std::string& problem) {
  if (!sceneObjects) return LibraryTargets::SceneObjectAt(sceneName, path, problem);
  return sceneObjects(sceneName, path, problem);
}

}  // namespace engine

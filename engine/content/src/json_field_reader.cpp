/*
 * Fills declared fields from a JSON record, using a stack of frames for the record or list being
 * read. Take finds the next value in the innermost frame, by key in a record and by position in a
 * list. Both passes take every field and then store only their own kind, which keeps list
 * positions in step and lets the values pass count reference keys as known. A faulty value is
 * reported with its place in the file and leaves the field unchanged. Each Begin call needs its
 * End call, and Finish comes last.
 */
#include "json_field_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/content/asset.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

std::string ReferenceExpectation(const RefKind& kind) {
  switch (kind.target) {
    case RefKind::Target::Object: return "an object path like \"Root/Child\", {\"template\": id} or null";
    case RefKind::Target::Component:
      return "the path of an object with a " + std::string(kind.typeName) + ", {\"template\": id} or null";
    case RefKind::Target::Asset: break;
  }
  return "{\"asset\": id} of a " + std::string(kind.typeName) + " or null";
}

// The id of {"<key>": "<id>"}, or nullptr when `value` is not of that form.
const std::string* IdOf(const Json& value, std::string_view key) {
  // Exactly one key is allowed, so {"asset": "a", "x": 1} is no reference. It also means begin()
  // is the only entry to check.
  if (!value.is_object() || value.size() != 1) return nullptr;
  auto it = value.begin();
  if (it.key() != key || !it.value().is_string()) return nullptr;
  return &it.value().get_ref<const std::string&>();
}

// The scene and path of {"scene": "<name>", "path": "<path>"}, or false when `value` is not of
// that form.
bool SceneAndPathOf(const Json& value, const std::string*& scene, const std::string*& path) {
  if (!value.is_object() || value.size() != 2) return false;
  auto s = value.find("scene");
  auto p = value.find("path");
  if (s == value.end() || p == value.end() || !s->is_string() || !p->is_string()) return false;
  // Both results point into `value` and are set only once the whole form has matched.
  scene = &s->get_ref<const std::string&>();
  path = &p->get_ref<const std::string&>();
  return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(const Json& record, std::string pointer, Pass readPass, FileErrors& fileErrors,
                                 ReferenceTargets* referenceTargets)
    : pass(readPass), errors(fileErrors), targets(referenceTargets) {
  const bool isObject = record.is_object();
  // Reported in the values pass only, because the references pass reads the same record and would
  // repeat the fault.
  if (!isObject && pass == Pass::Values) errors.Expected(pointer, "an object of fields", record);
  // A null node makes every Take on this frame return nullptr, so all fields keep the values they
  // had.
  frames.push_back({isObject ? &record : nullptr, std::move(pointer), 0, {}});
}

// Claims go to the outermost record, whatever list or record is open at the time.
void JsonFieldReader::Claim(std::string_view key) { frames.front().read.emplace_back(key); }

void JsonFieldReader::Finish() { ReportUnread(frames.front()); }

const Json* JsonFieldReader::Take(std::string_view name, std::string& pointer) {
  Frame& top = frames.back();
  if (top.node == nullptr) return nullptr;
  if (top.node->is_array()) {
    // Names are ignored in a list. For [4, 5] the first two calls yield 4 and 5 with pointers
    // ending in 0 and 1, and a third finds nothing.
    size_t index = top.next++;
    if (index >= top.node->size()) return nullptr;
    pointer = PointerTo(top.pointer, index);
    return &(*top.node)[index];
  }
  for (auto it = top.node->begin(); it != top.node->end(); ++it) {
    if (it.key() != name) continue;
    // Marked as read before its type is checked, so a value of the wrong type is not reported a
    // second time as an unknown field.
    top.read.emplace_back(name);
    pointer = PointerTo(top.pointer, name);
    return &it.value();
  }
  return nullptr;
}

void JsonFieldReader::ReportUnread(const Frame& frame) {
  if (pass != Pass::Values || frame.node == nullptr) return;
  for (const auto& [key, unused] : frame.node->items()) {
    if (std::find(frame.read.begin(), frame.read.end(), key) == frame.read.end()) {
      errors.Add(PointerTo(frame.pointer, key), "unknown field '" + key + "'");
    }
  }
}

bool JsonFieldReader::ReadNumbers(const Json& value, const std::string& pointer, float* out, size_t count,
                                  std::string_view what) {
  // The count and types are checked first, so such a fault is reported against the whole list. A
  // number too large for a float is reported at its own index instead.
  bool ok = value.is_array() && value.size() == count;
  for (size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
  if (!ok) {
    errors.Expected(pointer, what, value);
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    // A failure here can leave `out` partly filled, so callers use a local array and assign the
    // field only on success.
    if (!ToFloat(value[i], out[i])) {
      errors.Expected(PointerTo(pointer, i), kFloatRangeText, value[i]);
      return false;
    }
  }
  return true;
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  if (!v->is_boolean()) return errors.Expected(pointer, "true or false", *v);
  value = v->get<bool>();
}

void JsonFieldReader::Field(std::string_view name, int& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  // A number stored as floating point, such as 2.0, is refused even though its value is whole.
  if (!v->is_number_integer()) return errors.Expected(pointer, "an integer", *v);
  // Unsigned values are compared as uint64_t, since 18446744073709551615 read as int64_t would
  // become -1 and pass. 3000000000 is above INT_MAX and is refused.
  const bool fits = v->is_number_unsigned() ? v->get<uint64_t>() <= INT_MAX
                                            : v->get<int64_t>() >= INT_MIN && v->get<int64_t>() <= INT_MAX;
  if (!fits) return errors.Expected(pointer, "a 32-bit integer", *v);
  value = v->get<int>();
}

void JsonFieldReader::Field(std::string_view name, float& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  if (!v->is_number()) return errors.Expected(pointer, "a number", *v);
  if (!ToFloat(*v, value)) errors.Expected(pointer, kFloatRangeText, *v);
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  if (!v->is_string()) return errors.Expected(pointer, "a string", *v);
  value = v->get<std::string>();
}

void JsonFieldReader::Field(std::string_view name, Vec2& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  float n[2];
  if (ReadNumbers(*v, pointer, n, 2, "a list of 2 numbers [x, y]")) value = Vec2(n[0], n[1]);
}

void JsonFieldReader::Field(std::string_view name, Vec3& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  float n[3];
  if (ReadNumbers(*v, pointer, n, 3, "a list of 3 numbers [x, y, z]")) value = Vec3(n[0], n[1], n[2]);
}

void JsonFieldReader::Field(std::string_view name, Vec4& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  float n[4];
  if (ReadNumbers(*v, pointer, n, 4, "a list of 4 numbers [x, y, z, w]")) value = Vec4(n[0], n[1], n[2], n[3]);
}

void JsonFieldReader::Field(std::string_view name, Quat& value) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  float n[3];
  // A rotation is given as three angles, not four quaternion components, and is converted here.
  if (ReadNumbers(*v, pointer, n, 3, "Euler angles in degrees [x, y, z]")) value = Euler(Vec3(n[0], n[1], n[2]));
}

void JsonFieldReader::Enum(std::string_view name, int& value, std::span<const std::string_view> names,
                           std::span<const int> values) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v == nullptr || pass != Pass::Values) return;
  if (v->is_string()) {
    const std::string& text = v->get_ref<const std::string&>();
    // Stops at the shorter span, so a name without a matching value is never accepted.
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
      if (names[i] == text) {
        value = values[i];
        return;
      }
    }
  }
  // Reached by values that are not strings as well as by unknown names; the message lists every
  // name, as in "one of A, B".
  std::string expected = "one of";
  for (size_t i = 0; i < names.size(); ++i) expected += (i == 0 ? " " : ", ") + std::string(names[i]);
  errors.Expected(pointer, expected, *v);
}

void JsonFieldReader::Field(std::string_view name, RefBase& value, const RefKind& kind) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  // Binding waits for the references pass, when the targets exist. Take has already run, so the
  // values pass still counts the key as read.
  if (v == nullptr || pass != Pass::References || targets == nullptr) return;
  // An explicit null clears the reference, while a key left out returned above and keeps the
  // current target.
  if (v->is_null()) {
    value.Reset();
    return;
  }
  if (Object* target = Resolve(*v, pointer, kind)) value.SetObject(target);
}

// Tries each written form in turn, accepting it only if it suits the kind wanted. An asset id
// given for a component reference, or a path given for an asset, falls through to the final
// message.
Object* JsonFieldReader::Resolve(const Json& value, const std::string& pointer, const RefKind& kind) {
  std::string problem;
  const bool wantsAsset = kind.target == RefKind::Target::Asset;
  if (value.is_string() && !wantsAsset) {
    const std::string& path = value.get_ref<const std::string&>();
    // `problem` is passed by reference, so OnObject sees the text the lookup wrote, in whatever
    // order the arguments are evaluated.
    return OnObject(targets->ObjectAt(path, problem), problem, "'" + path + "'", pointer, kind);
  }
  const std::string* scene = nullptr;
  const std::string* path = nullptr;
  if (!wantsAsset && SceneAndPathOf(value, scene, path)) {
    return OnObject(targets->SceneObjectAt(*scene, *path, problem), problem, "'" + *path + "'", pointer, kind);
  }
  if (const std::string* id = IdOf(value, "template"); id != nullptr && !wantsAsset) {
    return OnObject(targets->TemplateById(*id, problem), problem, "template '" + *id + "'", pointer, kind);
  }
  if (const std::string* id = IdOf(value, "asset"); id != nullptr && wantsAsset) {
    Asset* asset = targets->AssetById(*id, problem);
    if (asset == nullptr) {
      errors.Add(pointer, problem);
      return nullptr;
    }
    // Without an `accepts` check, any asset that was found is taken.
    if (kind.accepts != nullptr && !kind.accepts(*asset)) {
      errors.Add(pointer, "asset '" + *id + "' is not a " + std::string(kind.typeName));
      return nullptr;
    }
    return asset;
  }
  errors.Expected(pointer, ReferenceExpectation(kind), value);
  return nullptr;
}

Object* JsonFieldReader::OnObject(GameObject* object, const std::string& problem, const std::string& label,
                                  const std::string& pointer, const RefKind& kind) {
  if (object == nullptr) {
    errors.Add(pointer, problem);
    return nullptr;
  }
  // An object reference is done here; other kinds need the component that `fromObject` finds on
  // the object, and having no such function counts as having no component.
  if (kind.target == RefKind::Target::Object) return object;
  Object* component = kind.fromObject != nullptr ? kind.fromObject(*object) : nullptr;
  if (component == nullptr) errors.Add(pointer, label + " has no " + std::string(kind.typeName) + " component");
  return component;
}

size_t JsonFieldReader::BeginList(std::string_view name, size_t size) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v != nullptr && !v->is_array()) {
    if (pass == Pass::Values) errors.Expected(pointer, "a list", *v);
    v = nullptr;
  }
  // A frame is pushed even for a missing or mistyped list, so that EndList removes this frame and
  // not its parent's.
  frames.push_back({v, std::move(pointer), 0, {}});
  // Tells the caller how many elements to visit: 3 if the file lists three, whatever `size` was,
  // or `size` itself if there is no usable list.
  return v != nullptr ? v->size() : size;
}

void JsonFieldReader::EndList() {
  // The outermost frame stays, as Claim, Finish and Take rely on one being there.
  if (frames.size() > 1) frames.pop_back();
}

void JsonFieldReader::BeginRecord(std::string_view name) {
  std::string pointer;
  const Json* v = Take(name, pointer);
  if (v != nullptr && !v->is_object()) {
    if (pass == Pass::Values) errors.Expected(pointer, "an object of fields", *v);
    v = nullptr;
  }
  frames.push_back({v, std::move(pointer), 0, {}});
}

void JsonFieldReader::EndRecord() {
  if (frames.size() <= 1) return;
  // A nested record reports its unknown keys as it closes; those of the outermost record wait for
  // Finish.
  ReportUnread(frames.back());
  frames.pop_back();
}

}  // namespace engine

/*
 * Writes visited fields into a JSON tree, mirroring the shapes the field reader takes. `open`
 * holds pointers to the nested nodes, and every value goes through Put into the innermost one, so
 * a Begin call needs its End call before the parent's next field.
 */
#include "json_field_writer.h"

namespace engine {
namespace {

Json Numbers(std::initializer_list<float> values) {
  Json list = Json::array();
  for (float v : values) list.push_back(ToJsonNumber(v));
  return list;
}

}  // namespace

JsonFieldWriter::JsonFieldWriter(Json& record, ReferenceNames& referenceNames) : names(referenceNames) {
  // A record that is already an object keeps its keys; any other value is replaced.
  if (!record.is_object()) record = Json::object();
  open.push_back(&record);
}

// In a list the name is dropped and the value appended. Only the innermost node grows, so when a
// list moves its elements none of them is open, and the pointers in `open` stay valid.
Json& JsonFieldWriter::Put(std::string_view name, Json value) {
  Json& into = *open.back();
  if (into.is_array()) {
    into.push_back(std::move(value));
    return into.back();
  }
  Json& slot = into[std::string(name)];
  slot = std::move(value);
  return slot;
}

void JsonFieldWriter::Field(std::string_view name, Vec2& value) { Put(name, Numbers({value.x, value.y})); }

void JsonFieldWriter::Field(std::string_view name, Vec3& value) { Put(name, Numbers({value.x, value.y, value.z})); }

void JsonFieldWriter::Field(std::string_view name, Vec4& value) {
  Put(name, Numbers({value.x, value.y, value.z, value.w}));
}

void JsonFieldWriter::Field(std::string_view name, Quat& value) {
  // Written as three angles because the reader rebuilds the rotation from Euler degrees.
  const Vec3 degrees = EulerAngles(value);
  Put(name, Numbers({degrees.x, degrees.y, degrees.z}));
}

void JsonFieldWriter::Field(std::string_view name, RefBase& value, const RefKind& kind) {
  const Object* target = value.GetObject();
  Put(name, target != nullptr ? names.Name(*target, kind) : Json(nullptr));
}

void JsonFieldWriter::Enum(std::string_view name, int& value, std::span<const std::string_view> enumNames,
                           std::span<const int> values) {
  for (size_t i = 0; i < enumNames.size() && i < values.size(); ++i) {
    if (values[i] == value) {
      Put(name, std::string(enumNames[i]));
      return;
    }
  }
  // A value with no name is shown as it is; the reader refuses it, which is what it deserves.
  Put(name, value);
}

size_t JsonFieldWriter::BeginList(std::string_view name, size_t size) {
  open.push_back(&Put(name, Json::array()));
  return size;
}

void JsonFieldWriter::EndList() {
  if (open.size() > 1) open.pop_back();
}

void JsonFieldWriter::BeginRecord(std::string_view name) { open.push_back(&Put(name, Json::object())); }

void JsonFieldWriter::EndRecord() {
  if (open.size() > 1) open.pop_back();
}

}  // namespace engine

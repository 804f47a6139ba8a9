#pragma once
// Writes the fields a VisitFields declares into a JSON object: the dump of live state, in the
// form the reader takes back.
#include <string_view>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "json_text.h"

namespace engine {

// How a dump names the target of a reference.
class ReferenceNames {
public:
  virtual ~ReferenceNames() = default;
  virtual Json Name(const Object& target, const RefKind& kind) = 0;
};

class JsonFieldWriter final : public FieldVisitor {
public:
  // Adds the fields to `record` (made an object); both must outlive the writer.
  JsonFieldWriter(Json& record, ReferenceNames& names);

  void Field(std::string_view name, bool& value) override { Put(name, value); }
  void Field(std::string_view name, int& value) override { Put(name, value); }
  void Field(std::string_view name, float& value) override { Put(name, ToJsonNumber(value)); }
  void Field(std::string_view name, std::string& value) override { Put(name, value); }
  void Field(std::string_view name, Vec2& value) override;
  void Field(std::string_view name, Vec3& value) override;
  void Field(std::string_view name, Vec4& value) override;
  void Field(std::string_view name, Quat& value) override;
  void Field(std::string_view name, RefBase& value, const RefKind& kind) override;
  void Enum(std::string_view name, int& value, std::span<const std::string_view> names,
            std::span<const int> values) override;
  size_t BeginList(std::string_view name, size_t size) override;
  void EndList() override;
  void BeginRecord(std::string_view name) override;
  void EndRecord() override;

private:
  // Adds a value under `name` to the open record, or at the end of the open list.
  Json& Put(std::string_view name, Json value);

  std::vector<Json*> open;  // the record or list being written, innermost last
  ReferenceNames& names;
};

}  // namespace engine

#pragma once
// Reads a component's (or asset's, or record's) fields from a JSON object through its
// VisitFields. Loading runs it twice: the values pass sets plain fields and reports unknown
// keys; the references pass, once every object of the file exists, binds references.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_visitor.h"
#include "json_text.h"

namespace engine {

class Asset;
class GameObject;

// What references may name while one file loads. Each returns nullptr and says why in `problem`
// when there is no such target.
class ReferenceTargets {
public:
  virtual ~ReferenceTargets() = default;
  virtual GameObject* ObjectAt(std::string_view path, std::string& problem) = 0;
  // An object of another scene, {"scene": name, "path": path}, as dumps of several scenes write.
  virtual GameObject* SceneObjectAt(std::string_view scene, std::string_view path, std::string& problem) = 0;
  virtual GameObject* TemplateById(std::string_view id, std::string& problem) = 0;
  virtual Asset* AssetById(std::string_view id, std::string& problem) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
  enum class Pass { Values, References };

  // Reads `record`, found at `pointer` in the file. The references pass needs `targets`.
  // `record` must outlive the reader.
  JsonFieldReader(const Json& record, std::string pointer, Pass pass, FileErrors& errors,
                  ReferenceTargets* targets = nullptr);

  // A key the caller reads itself, so that it is not reported as unknown.
  void Claim(std::string_view key);
  // Reports the keys of the record that no field read (values pass). Call after visiting.
  void Finish();

  void Field(std::string_view name, bool& value) override;
  void Field(std::string_view name, int& value) override;
  void Field(std::string_view name, float& value) override;
  void Field(std::string_view name, std::string& value) override;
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
  // One open record or list; `node` is nullptr while skipping one that the file leaves out.
  struct Frame {
    const Json* node;
    std::string pointer;
    size_t next = 0;                // lists: index of the next element
    std::vector<std::string> read;  // records: keys consumed so far
  };

  // The value of the next field, or nullptr when the file does not give it.
  const Json* Take(std::string_view name, std::string& pointer);
  // Fills `out` from a list of `count` numbers; reports a fault otherwise.
  bool ReadNumbers(const Json& value, const std::string& pointer, float* out, size_t count, std::string_view what);
  void ReportUnread(const Frame& frame);
  Object* Resolve(const Json& value, const std::string& pointer, const RefKind& kind);
  Object* OnObject(GameObject* object, const std::string& problem, const std::string& label, const std::string& pointer,
                   const RefKind& kind);

  std::vector<Frame> frames;
  Pass pass;
  FileErrors& errors;
  ReferenceTargets* targets;
};

// The values pass over one record: reads the fields `target` declares from `record` (found at
// `pointer`) and reports the keys that neither they nor `claimed` (read by the caller) name.
template <class T>
void ReadValues(T& target, const Json& record, std::string pointer, FileErrors& errors,
                std::initializer_list<std::string_view> claimed = {}) {
  JsonFieldReader reader(record, std::move(pointer), JsonFieldReader::Pass::Values, errors);
  for (std::string_view key : claimed) reader.Claim(key);
  target.VisitFields(reader);
  reader.Finish();
}

}  // namespace engine

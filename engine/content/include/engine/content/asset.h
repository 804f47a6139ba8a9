#pragma once
// Asset records: data loaded from content/assets/<id>.json (level settings, ad ids, configs),
// owned by the content library and shared by every scene. Asset types register by name like
// components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class FieldVisitor;

// A fault of an asset's fields that their types alone do not show (a number beyond its range):
// the field's JSON pointer below the file's "fields" and what is wrong with it.
struct AssetFieldFault {
  std::string pointer;
  std::string message;
};

class Asset : public Object {
public:
  ~Asset() override = default;
  // Serialised fields by name, as for components.
  virtual void VisitFields(FieldVisitor&) {}
  // Called once the fields are loaded; an asset with a fault is refused like a malformed file.
  virtual void CheckFields(std::vector<AssetFieldFault>& /*faults*/) const {}

  std::string id;  // the file's path below content/assets/ without ".json", e.g. "Story1"
};

struct AssetTypeInfo {
  std::string_view name;  // unqualified class name, e.g. "LevelData"
  std::unique_ptr<Asset> (*create)();
};

// Asset types by name, for content files. Each layer registers its types once at start-up.
class AssetTypeRegistry {
public:
  template <class T>
  void Register() {
    static_assert(std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T>,
                  "AssetTypeRegistry::Register<T>: T must derive from engine::Asset and be default constructible");
    static const AssetTypeInfo info{detail::TypeName<T>(),
                                    []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); }};
    byName[std::string(info.name)] = &info;
  }
  // The type registered under `name`, or nullptr.
  const AssetTypeInfo* Find(std::string_view name) const;

  static AssetTypeRegistry& Global();

private:
  std::unordered_map<std::string, const AssetTypeInfo*> byName;
};

}  // namespace engine

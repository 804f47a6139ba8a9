/*
 * Walks an object tree side by side with the JSON record it was made from and runs the matching
 * rules on its components. CheckAuthoredObject pairs records with objects by index, wraps each
 * match in a short-lived AuthoredSite and recurses into the children. The site answers the rule's
 * questions and turns its findings into faults carrying the file and a full JSON pointer.
 */
#include "authored_components.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

namespace engine {
namespace {

class AuthoredSite final : public AuthoredComponent {
public:
  AuthoredSite(const Component& c, const Json* givenFields, const std::string& displayFile, std::string recordPointer,
               const SceneRootLookup& sceneRoots, ContentErrors& sink)
      : self(c),
        fields(givenFields),
        file(displayFile),
        pointer(std::move(recordPointer)),
        scenes(sceneRoots),
        errors(sink) {}

  const Component& component() const override { return self; }

  bool Gives(std::string_view fieldPointer) const override {
    // A component without "fields" gives nothing, not even for the empty pointer.
    if (fields == nullptr) return false;
    try {
      return fields->contains(Json::json_pointer(std::string(fieldPointer)));
    } catch (const Json::exception&) {
      return false;  // not a JSON pointer: nothing given there
    }
  }
  void Error(std::string_view fieldPointer, std::string message) override {
    Report(fieldPointer, std::move(message), false);
  }
  void Warning(std::string_view fieldPointer, std::string message) override {
    Report(fieldPointer, std::move(message), true);
  }
  std::span<GameObject* const> SceneRoots(std::string_view name) const override { return scenes(name); }

private:
  void Report(std::string_view fieldPointer, std::string message, bool warning) {
    // With the record at "/objects/0/components/1", a fault at "/speed" lands at
    // "/objects/0/components/1/fields/speed"; an empty pointer stays on the record itself.
    std::string at = fieldPointer.empty() ? pointer : PointerTo(pointer, "fields") + std::string(fieldPointer);
    errors.push_back({file, std::move(at), std::move(message), warning});
  }

  const Component& self;
  const Json* fields;  // the record's "fields"; nullptr when it gives none
  const std::string& file;
  std::string pointer;
  const SceneRootLookup& scenes;
  ContentErrors& errors;
};

const Json* Member(const Json& record, const char* key) {
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

}  // namespace

void CheckAuthoredObject(std::span<const ContentRule> rules, const std::string& file, const Json& record,
                         const std::string& pointer, const GameObject& object, const SceneRootLookup& scenes,
                         ContentErrors& errors) {
  // An instance's components were authored in its template's file.
  if (!record.is_object() || record.contains("template")) return;
  // A load without faults made one component per record and one child per child record, in order.
  if (const Json* components = Member(record, "components"); components != nullptr && components->is_array()) {
    const auto& made = object.Components();
    // Both bounds are tested, so lists of unequal length never index past the shorter one.
    for (size_t i = 0; i < components->size() && i < made.size(); ++i) {
      const Component& component = *made[i];
      const std::string at = PointerTo(PointerTo(pointer, "components"), i);
      const Json* fields = Member((*components)[i], "fields");
      for (const ContentRule& rule : rules) {
        // The names must be equal, so a rule for a base type does not run on types derived from
        // it.
        if (rule.componentType != component.Type().name) continue;
        // The site lives for one check and holds references to locals here, so a rule must not
        // keep it.
        AuthoredSite site(component, fields, file, at, scenes, errors);
        rule.check(site);
      }
    }
  }
  if (const Json* children = Member(record, "children"); children != nullptr && children->is_array()) {
    const auto& made = object.transform().Children();
    for (size_t i = 0; i < children->size() && i < made.size(); ++i) {
      // Components come before children, so an object's faults precede those of its descendants; a
      // child that is an instance ends the walk there.
      CheckAuthoredObject(rules, file, (*children)[i], PointerTo(PointerTo(pointer, "children"), i), made[i]->Owner(),
                          scenes, errors);
    }
  }
}

}  // namespace engine

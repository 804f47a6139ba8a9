/*
 * Builds a class's method list on a copy of its base's and decides which arguments a parameter
 * takes.
 */
#include "engine/core/method_table.h"

#include <string>

#include "engine/base/log.h"

namespace engine {

MethodTable::MethodTable(const MethodTable* base) {
  if (base == nullptr) return;
  hashes = base->hashes;
  methods = base->methods;
  inherited = methods.size();
}

void MethodTable::Add(const Method& method) {
  for (size_t i = 0; i < methods.size(); ++i) {
    if (hashes[i] != method.hash) continue;
    // Hashes must be unique within a table, so on a clash the earlier method stays.
    if (methods[i].name != method.name) {
      Log::Error("MethodTable: \"" + std::string(method.name) + "\" and \"" + std::string(methods[i].name) +
                 "\" have the same hash; rename one");
    } else if (i < inherited) {
      // Replaced in place, so its hash entry still fits. With three inherited methods, a match at
      // index 1 is replaced; one at index 3 is a duplicate.
      methods[i] = method;  // the derived class's member replaces the base's
    } else {
      Log::Error("MethodTable: \"" + std::string(method.name) + "\" is listed twice");
    }
    return;
  }
  hashes.push_back(method.hash);
  methods.push_back(method);
}

bool MethodTable::Accepts(MessageArg::Kind parameter, const MessageArg& arg) {
  using K = MessageArg::Kind;
  const K given = arg.kind();
  if (parameter == K::None) return true;
  // Comes before the equality test, which would let a null hit through.
  if (given == K::RaycastHit) return parameter == K::RaycastHit && *arg.Get<const RaycastHit*>() != nullptr;
  if (given == parameter) return true;
  return (parameter == K::Int && given == K::Float) || (parameter == K::Float && given == K::Int);
}

}  // namespace engine

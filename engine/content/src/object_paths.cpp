/*
 * Converts between objects and the path text that names them, in both directions. The writing side
 * gives each sibling a segment; the reading side indexes whole trees once, then walks a path from
 * the roots, each object found becoming the parent for the next segment. Both share one parser for
 * "name[index]", and the writer consults it to see when a plain name would be misread. Indexes
 * mean the same on both sides only while both see the live siblings in the same order.
 */
#include "object_paths.h"

#include <charconv>

#include "engine/core/game_object.h"

namespace engine {
namespace {

constexpr size_t kNoIndex = static_cast<size_t>(-1);

// One segment of a path: a name and, when it ends in "[digits]", an index.
struct Segment {
  // Borrowed from the parsed text, so it must not outlive it.
  std::string_view name;
  size_t index = kNoIndex;
};

Segment ParseSegment(std::string_view text) {
  // The last '[' counts: "Slot[2][0]" is the name "Slot[2]" with index 0, and "[3]" is an empty
  // name with index 3. If the brackets hold nothing, anything but digits, or a number too large
  // for size_t, the whole text is taken as a name.
  const size_t open = text.rfind('[');
  if (text.size() < 3 || text.back() != ']' || open == std::string_view::npos || open + 2 >= text.size()) {
    return {text};
  }
  const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
  size_t index = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (ec != std::errc() || end != digits.data() + digits.size()) return {text};
  return {text.substr(0, open), index};
}

bool PathCanHold(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

std::string Indexed(std::string_view name, size_t index) {
  return std::string(name) + "[" + std::to_string(index) + "]";
}

}  // namespace

std::vector<std::string> PathSegments(std::span<const GameObject* const> siblings) {
  std::unordered_map<std::string_view, size_t> counts;
  // Counted in full beforehand, because the first of several equal names needs an index too.
  // Siblings A, A, B, "x/y" give "A[0]", "A[1]", "B", "[3]": the last index is the position among
  // all siblings, not among equal names.
  for (const GameObject* s : siblings) ++counts[s->name];
  std::unordered_map<std::string_view, size_t> seen;
  std::vector<std::string> segments;
  segments.reserve(siblings.size());
  for (size_t position = 0; position < siblings.size(); ++position) {
    const std::string& name = siblings[position]->name;
    const size_t index = seen[name]++;
    if (!PathCanHold(name)) {
      segments.push_back(Indexed("", position));
    } else if (counts[name] > 1 || ParseSegment(name).index != kNoIndex) {
      segments.push_back(Indexed(name, index));
    } else {
      segments.push_back(name);
    }
  }
  return segments;
}

ObjectPaths::ObjectPaths(std::span<GameObject* const> roots, std::string whereText) : where(std::move(whereText)) {
  for (GameObject* root : roots) {
    if (!root->IsDestroying()) Index(*root, nullptr);
  }
}

void ObjectPaths::Index(GameObject& object, const GameObject* parent) {
  named[{parent, object.name}].push_back(&object);
  siblings[parent].push_back(&object);
  for (Transform* child : object.transform().Children()) {
    // Skipping a dying child leaves out its whole subtree and takes no index, so "Name[i]" counts
    // live siblings only.
    if (!child->Owner().IsDestroying()) Index(child->Owner(), &object);
  }
}

GameObject* ObjectPaths::Find(std::string_view path, std::string& problem) const {
  auto missing = [&] {
    problem = "no object at '" + std::string(path) + "' " + where;
    return nullptr;
  };
  const GameObject* parent = nullptr;
  GameObject* found = nullptr;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view text = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    const Segment segment = ParseSegment(text);
    const std::vector<GameObject*>* candidates = nullptr;
    // Only a bare "[i]" counts across all names. An empty segment without an index, as after a
    // trailing '/', is looked up as an empty name.
    if (segment.name.empty() && segment.index != kNoIndex) {
      auto it = siblings.find(parent);
      if (it != siblings.end()) candidates = &it->second;
    } else {
      auto it = named.find({parent, segment.name});
      if (it != named.end()) candidates = &it->second;
    }
    if (candidates == nullptr) return missing();
    // A shared name without an index is refused rather than resolved to the first match. With
    // three Enemy children, "Root/Enemy/Gun" stops here and the message offers 'Root/Enemy[0]' to
    // 'Root/Enemy[2]'.
    if (segment.index == kNoIndex && candidates->size() > 1) {
      const std::string prefix(path.substr(0, slash));
      problem = "more than one object at '" + prefix + "' " + where + " (" + std::to_string(candidates->size()) +
                " siblings share the name): write '" + Indexed(prefix, 0) + "' to '" +
                Indexed(prefix, candidates->size() - 1) + "'";
      return nullptr;
    }
    const size_t index = segment.index == kNoIndex ? 0 : segment.index;
    if (index >= candidates->size()) return missing();
    found = (*candidates)[index];
    if (slash == std::string_view::npos) return found;
    parent = found;
    start = slash + 1;
  }
}

}  // namespace engine

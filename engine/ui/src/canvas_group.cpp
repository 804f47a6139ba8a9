/*
 * Answers both group questions with one walk from an object up its parents, which stops at the
 * first enabled group that fails the test.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {
namespace {

template <class Test>
bool AllGroups(const GameObject& object, Test test) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
    const CanvasGroup* group = t->Owner().GetComponent<CanvasGroup>();
    // A disabled group has no say, and a chain without groups passes.
    if (group != nullptr && group->enabled() && !test(*group)) return false;
  }
  return true;
}

}  // namespace

bool GroupsAllowInteraction(const GameObject& object) {
  return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool GroupsBlockRaycasts(const GameObject& object) {
  return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine

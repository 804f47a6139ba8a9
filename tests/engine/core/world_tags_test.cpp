// Lookups by tag through the world's tag index: they find what a walk of the loaded scenes and
// the survivors would (active objects, not being destroyed, no templates), in the walk's order,
// across tag changes, destruction, deactivation, reparenting and scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

using engine::CodeSceneSource;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::World;

class WorldTagsTest : public testing_support::WorldFixture {
protected:
  // The names of the objects tagged `tag`, in the order found; FindWithTag must give the first.
  std::vector<std::string> Found(std::string_view tag) {
    std::vector<std::string> names;
    for (const GameObject* o : Tagged(tag)) names.push_back(o->name);
    const GameObject* first = world.FindWithTag(tag);
    EXPECT_EQ(first != nullptr ? first->name : "(none)", names.empty() ? "(none)" : names.front()) << tag;
    return names;
  }

  GameObject& Tag(GameObject& object, std::string_view tag) {
    object.SetTag(tag);
    return object;
  }
};

using Names = std::vector<std::string>;

TEST_F(WorldTagsTest, ATagChangedAtRunTimeIsFoundUnderTheNewTagOnly) {
  GameObject& scout = Tag(world.CreateObject("scout"), "Enemy");
  Tag(world.CreateObject("tank"), "Enemy");
  Step();
  EXPECT_EQ(Found("Enemy"), (Names{"scout", "tank"}));

  scout.SetTag("FriendlyAI");
  EXPECT_EQ(scout.tag(), "FriendlyAI");
  EXPECT_TRUE(scout.CompareTag("FriendlyAI"));
  EXPECT_EQ(Found("Enemy"), Names{"tank"});
  EXPECT_EQ(Found("FriendlyAI"), Names{"scout"});

  scout.SetTag("Enemy");  // and back: it takes its place in the walk again, not the end
  EXPECT_EQ(Found("Enemy"), (Names{"scout", "tank"}));
  EXPECT_EQ(Found("FriendlyAI"), Names{});
  EXPECT_EQ(Found("Boss"), Names{});
}

// Each case makes one "hidden" object tagged "Target" that no lookup may find. A survivor
// "witness" carries the tag too: the walk reaches it last, so a hidden object that were found
// would come first.
struct HiddenCase {
  const char* name;
  std::function<void(World&, CodeSceneSource&)> make;
  int frames;  // stepped after `make`
};

class HiddenTagTest : public WorldTagsTest, public testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenTagTest, IsNotFoundWhileTheWitnessIs) {
  GameObject& witness = Tag(world.CreateObject("witness"), "Target");
  world.DontDestroyOnLoad(witness);
  GetParam().make(world, scenes);
  Step(GetParam().frames);
  EXPECT_EQ(Found("Target"), Names{"witness"});
}

GameObject& Hidden(World& w) {
  GameObject& hidden = w.CreateObject("hidden");
  hidden.SetTag("Target");
  return hidden;
}

GameObject& HiddenBelow(GameObject& parent) {
  GameObject& hidden = parent.CreateChild("hidden");
  hidden.SetTag("Target");
  return hidden;
}

void BuildHiddenScene(CodeSceneSource& s) {
  s.Add("Level", [](Scene&, World& w) { Hidden(w); });
  s.Add("Menu", [](Scene&, World& w) { w.CreateObject("menu"); });
}

INSTANTIATE_TEST_SUITE_P(
    WorldTagsTest, HiddenTagTest,
    testing::Values(
        HiddenCase{"BeingDestroyed", [](World& w, CodeSceneSource&) { w.Destroy(Hidden(w)); }, 0},
        HiddenCase{"Destroyed", [](World& w, CodeSceneSource&) { w.Destroy(Hidden(w)); }, 1},
        HiddenCase{"BelowAParentBeingDestroyed",
                   [](World& w, CodeSceneSource&) {
                     GameObject& parent = w.CreateObject("parent");
                     HiddenBelow(parent);
                     w.Destroy(parent);
                   },
                   0},
        HiddenCase{"Inactive", [](World& w, CodeSceneSource&) { Hidden(w).SetActive(false); }, 1},
        HiddenCase{"BelowAnInactiveParent",
                   [](World& w, CodeSceneSource&) {
                     GameObject& parent = w.CreateObject("parent");
                     HiddenBelow(parent.CreateChild("middle"));
                     parent.SetActive(false);
                   },
                   1},
        HiddenCase{"ATemplate", [](World& w, CodeSceneSource&) { w.CreateTemplate("hidden").SetTag("Target"); }, 1},
        HiddenCase{"BelowATemplate", [](World& w, CodeSceneSource&) { HiddenBelow(w.CreateTemplate("template")); }, 1},
        HiddenCase{"InAnUnloadedScene",
                   [](World& w, CodeSceneSource& s) {
                     BuildHiddenScene(s);
                     w.LoadSceneNow("Level", LoadSceneMode::Additive);
                     w.UnloadScene("Level");
                   },
                   1},
        HiddenCase{"InASceneReplacedByALoad",
                   [](World& w, CodeSceneSource& s) {
                     BuildHiddenScene(s);
                     w.LoadSceneNow("Level");
                     w.LoadScene("Menu");
                   },
                   1}),
    [](const testing::TestParamInfo<HiddenCase>& c) { return std::string(c.param.name); });

TEST_F(WorldTagsTest, SeveralResultsComeInWalkOrderWhateverOrderTheyWereTaggedIn) {
  // alpha
  //   a1
  //     a11
  //   a2
  // beta
  //   b1
  GameObject& alpha = world.CreateObject("alpha");
  GameObject& a1 = alpha.CreateChild("a1");
  GameObject& a11 = a1.CreateChild("a11");
  GameObject& a2 = alpha.CreateChild("a2");
  GameObject& beta = world.CreateObject("beta");
  GameObject& b1 = beta.CreateChild("b1");
  for (GameObject* o : {&b1, &a2, &a11, &alpha, &a1}) o->SetTag("Target");
  EXPECT_EQ(Found("Target"), (Names{"alpha", "a1", "a11", "a2", "b1"}));

  // A root made first and moved below beta comes after b1; a copy placed below alpha comes last
  // among alpha's children; untagging the first makes the next one first.
  GameObject& gamma = Tag(world.CreateObject("gamma"), "Target");
  GameObject& copySource = Tag(world.CreateTemplate("copy"), "Target");
  gamma.transform().SetParent(&beta.transform());
  world.Instantiate(copySource, &alpha.transform());
  alpha.SetTag("Untagged");
  EXPECT_EQ(Found("Target"), (Names{"a1", "a11", "a2", "copy", "b1", "gamma"}));

  // Destroying some of several leaves the others in order, and the roots' order survives a root
  // taken out between them.
  GameObject& between = world.CreateObject("between");
  Tag(between.CreateChild("late"), "Target");
  Tag(world.CreateObject("last"), "Target");
  world.Destroy(a1);
  world.Destroy(b1);
  world.Destroy(between);
  Step();
  EXPECT_EQ(Found("Target"), (Names{"a2", "copy", "gamma", "last"}));
}

TEST_F(WorldTagsTest, LoadedScenesComeInLoadOrderAndSurvivorsLast) {
  scenes.Add("Level1", [](Scene&, World& w) {
    w.CreateObject("left").SetTag("Target");
    GameObject& keeper = w.CreateObject("keeper");
    keeper.CreateChild("kept").SetTag("Target");
    w.DontDestroyOnLoad(keeper);
  });
  scenes.Add("Level2", [](Scene&, World& w) { w.CreateObject("right").SetTag("Target"); });
  scenes.Add("Hud", [](Scene&, World& w) { w.CreateObject("hud").SetTag("Target"); });

  ASSERT_TRUE(world.LoadSceneNow("Level1"));
  EXPECT_EQ(Found("Target"), (Names{"left", "kept"}));
  ASSERT_TRUE(world.LoadSceneNow("Level2"));  // replaces Level1; the survivor stays
  EXPECT_EQ(Found("Target"), (Names{"right", "kept"}));
  ASSERT_TRUE(world.LoadSceneNow("Hud", LoadSceneMode::Additive));
  // Made after the Hud loaded, but in the scene loaded before it.
  world.CreateObject("late", world.GetSceneByName("Level2")).SetTag("Target");
  EXPECT_EQ(Found("Target"), (Names{"right", "late", "hud", "kept"}));
}

}  // namespace
}  // namespace core_test

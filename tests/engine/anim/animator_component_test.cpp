// The Animator component: a controller asset from content, parameters set through the
// component, and animation events reaching the object's components as messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/core/method_table.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Animator;
using engine::AnimatorControllerAsset;
using engine::GameObject;

// A rifleman's clips: "Fire" raises the rifle, whose clip calls WeaponIkEnable half-way and
// hands its recoil to Kick at the end, then lowers it again.
constexpr std::string_view kRifleman = R"({
  "type": "AnimatorControllerAsset",
  "fields": {
    "name": "Rifleman",
    "parameters": [{"name": "Fire", "kind": "Trigger"}, {"name": "Blend", "kind": "Float"}],
    "layers": [{
      "name": "Base",
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Shoot", "length": 0.4}],
      "transitions": [
        {"from": "Idle", "to": "Shoot", "conditions": [{"parameter": "Fire", "mode": "IsTrue"}]},
        {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1}
      ],
      "events": [
        {"state": "Shoot", "time": 0.5, "method": "WeaponIkEnable"},
        {"state": "Shoot", "time": 0.9, "method": "Kick", "argumentKind": "Int", "intArgument": 3}
      ]
    }]
  }
})";

// What the soldier's AI would be: methods the clips call by name.
class Rifle : public engine::Behaviour {
public:
  // Names in the order called, with any argument added as text, so one comparison checks which
  // methods ran, in what order and with what value.
  std::vector<std::string> calls;
  void WeaponIkEnable() { calls.push_back("WeaponIkEnable"); }
  void Kick(int strength) { calls.push_back("Kick " + std::to_string(strength)); }

  // Built on the first call and shared by all Rifles. The names must match the "method" strings in
  // kRifleman, since events find a method by its text.
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table =
        engine::MethodTable::Of<Rifle>({{"WeaponIkEnable", &Rifle::WeaponIkEnable}, {"Kick", &Rifle::Kick}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

class AnimatorComponentTest : public testing_support::SceneFixture {
protected:
  // content is declared before library, so the directory's path exists when the library is built
  // from it. The asset file is written afterwards, in the body, and before any test loads it.
  AnimatorComponentTest() : library(content.Path()) {
    // The registries are global and this runs again for each test in the process; the types must
    // be known before the first load.
    engine::RegisterAnimationTypes(engine::TypeRegistry::Global(), engine::AssetTypeRegistry::Global());
    const auto file = content / "assets/Rifleman.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << kRifleman;
  }

  // Returns null if the load gives nothing or an asset of another type. Load errors are added as
  // failures without ending the test, so a caller that needs the controller checks the pointer.
  AnimatorControllerAsset* LoadRifleman() {
    engine::ContentErrors errors;
    auto* asset = dynamic_cast<AnimatorControllerAsset*>(library.LoadAsset("Rifleman", world, errors).value);
    for (const auto& e : errors) ADD_FAILURE() << e.message;
    return asset;
  }

  engine::TempDir content;
  engine::ContentLibrary library;
};

TEST_F(AnimatorComponentTest, ATriggerTakesTheTransitionAndTheClipsEventsCallTheObjectsMethods) {
  GameObject& soldier = world.CreateObject("Soldier");
  auto& rifle = soldier.AddComponent<Rifle>();
  auto& animator = soldier.AddComponent<Animator>();
  animator.controller = LoadRifleman();
  ASSERT_TRUE(animator.controller);

  Step(10);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(rifle.calls.empty());

  animator.SetTrigger(Animator::StringToHash("Fire"));
  Step();
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
  EXPECT_FALSE(animator.GetBool("Fire"));  // the transition used the trigger up

  // The events lie at 0.5 and 0.9 of a 0.4 s clip, that is at 0.2 s and 0.36 s; the exit at 1
  // comes after them, so both have fired before Idle returns.
  Step(25);  // past the clip's 0.4 s: back to Idle
  EXPECT_EQ(rifle.calls, (std::vector<std::string>{"WeaponIkEnable", "Kick 3"}));
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorComponentTest, AStoppedOrDisabledAnimatorFiresNothing) {
  GameObject& soldier = world.CreateObject("Soldier");
  auto& rifle = soldier.AddComponent<Rifle>();
  auto& animator = soldier.AddComponent<Animator>();
  animator.controller = LoadRifleman();

  // At speed 0 the clip does not advance, so its first event at 0.5 stays out of reach however
  // many steps run.
  animator.speed(0.0f);
  animator.SetTrigger("Fire");
  Step(30);
  EXPECT_TRUE(rifle.calls.empty());

  animator.enabled(false);
  animator.speed(1.0f);
  Step(30);
  EXPECT_TRUE(rifle.calls.empty());

  // The trigger set at speed 0 is still in effect: the shot now plays through once and gives two
  // calls, none lost while stopped and none repeated.
  animator.enabled(true);
  Step(30);
  EXPECT_EQ(rifle.calls.size(), 2u);
}

TEST_F(AnimatorComponentTest, ATemplateCopyPlaysItsOwnStateOnTheSharedController) {
  GameObject& prototype = world.CreateTemplate("Soldier");
  prototype.AddComponent<Rifle>();
  prototype.AddComponent<Animator>().controller = LoadRifleman();
  GameObject& first = world.Instantiate(prototype);
  GameObject& second = world.Instantiate(prototype);

  // Parameters and play state belong to the copy, the controller to both: triggering one must
  // leave the other's calls empty.
  first.GetComponent<Animator>()->SetTrigger("Fire");
  Step(25);

  EXPECT_EQ(first.GetComponent<Rifle>()->calls.size(), 2u);
  EXPECT_TRUE(second.GetComponent<Rifle>()->calls.empty());
}

TEST_F(AnimatorComponentTest, WithoutAControllerCallsAreIgnoredWithOneWarning) {
  GameObject& soldier = world.CreateObject("Soldier");
  auto& animator = soldier.AddComponent<Animator>();
  // Two writes, three steps and a read without a controller share a single warning, and the
  // written value is not kept.
  animator.SetFloat("Blend", 1.0f);
  animator.SetTrigger("Fire");
  Step(3);
  EXPECT_EQ(animator.GetFloat("Blend"), 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(AnimatorComponentTest, BonesMapToTheirObjectsUntilTheyAreDestroyed) {
  GameObject& soldier = world.CreateObject("Soldier");
  GameObject& spine = soldier.CreateChild("Spine");
  auto& animator = soldier.AddComponent<Animator>();
  animator.bones.push_back({engine::HumanBodyBones::Spine, &spine});

  EXPECT_EQ(animator.GetBoneTransform(engine::HumanBodyBones::Spine), &spine.transform());
  EXPECT_EQ(animator.GetBoneTransform(engine::HumanBodyBones::Head), nullptr);
  engine::Destroy(spine);
  Step();
  // The test leaves the entry in bones, so a destroyed object has to read as null and not as a
  // stale transform.
  EXPECT_EQ(animator.GetBoneTransform(engine::HumanBodyBones::Spine), nullptr);
}

}  // namespace

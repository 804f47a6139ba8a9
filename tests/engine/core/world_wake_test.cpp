// The wake rule shared by attaching, building and activating: Awake once, then OnEnable only
// while the behaviour is still enabled on an active object, and never a second time.
#include <gtest/gtest.h>

#include <string_view>

#include "tests/engine/core/world_probe.h"

namespace core_test {
namespace {

using engine::GameObject;
using WorldWakeTest = ProbeTest;

// Switches itself off and on again in Awake, which already enables it once.
class ToggledInAwake : public engine::Behaviour {
public:
  explicit ToggledInAwake(Journal* journal) : journal_(journal) {}
  void Awake() override {
    enabled(false);
    enabled(true);
  }
  void OnEnable() override { journal_->push_back("OnEnable"); }
  void Update() override { journal_->push_back("Update"); }

private:
  Journal* journal_;
};

TEST_F(WorldWakeTest, ABehaviourEnabledByItsOwnAwakeIsEnabledOnceAndUpdatedOnce) {
  world.CreateObject("a").AddComponent<ToggledInAwake>(&journal);
  EXPECT_EQ(Take(), (Journal{"OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Journal{"Update"}));
}

TEST_F(WorldWakeTest, AnObjectSwitchedOffByAnAwakeOnActivationGetsNoOnEnableUntilItIsOnAgain) {
  GameObject& object = world.CreateObject("a");
  object.SetActive(false);
  Probe& probe = AddProbe(object, "a");
  probe.onCallback = [&object](std::string_view callback) {
    if (callback == "Awake") object.SetActive(false);
  };
  object.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"a.Awake"}));
  probe.onCallback = nullptr;
  object.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"a.OnEnable"}));
}

}  // namespace
}  // namespace core_test

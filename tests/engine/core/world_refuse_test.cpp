// A behaviour that refused to work gets nothing more: no callbacks, messages, named or delayed
// calls, routines, and it cannot be enabled again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/method_table.h"
#include "engine/core/routine.h"
#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

// Needs a part it is given: without one it refuses in Start, after scheduling work in Awake as
// behaviours do. `part` stands for what its members dereference.
struct Gunner : engine::Behaviour {
  Gunner(std::vector<std::string>* journalTo, const int* givenPart) : journal(journalTo), part(givenPart) {}

  std::vector<std::string>* journal;
  const int* part;

  void Awake() override {
    Invoke("Fire", 0.5f);
    StartCoroutine(Patrol());
  }
  void Start() override {
    if (part == nullptr) Refuse("has no part");
  }
  void Update() override { Use("Update"); }
  void OnEnable() override { Use("OnEnable"); }
  void Fire() { Use("Fire"); }
  engine::Routine Patrol() {
    for (;;) {
      co_await engine::NextFrame();
      Use("Patrol");
    }
  }
  void Use(const char* what) {
    journal->push_back(std::string(what) + " " + std::to_string(part != nullptr ? *part : -1));
  }

  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table = engine::MethodTable::Of<Gunner>({{"Fire", &Gunner::Fire}});
    return table;
  }
  const engine::MethodTable* GetMethods() const override { return &Methods(); }
};

class RefuseTest : public testing_support::WorldFixture {
protected:
  Gunner& MakeGunner(const int* part) { return world.CreateObject("Gunner").AddComponent<Gunner>(&journal, part); }
  std::vector<std::string> journal;
};

TEST_F(RefuseTest, ARefusedBehaviourGetsNoCallbackMessageOrCallAgain) {
  Gunner& gunner = MakeGunner(nullptr);
  Step();
  EXPECT_TRUE(gunner.IsRefused());
  EXPECT_FALSE(gunner.enabled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "on 'Gunner' has no part; it is switched off"));
  journal.clear();  // OnEnable ran before Start refused

  EXPECT_FALSE(gunner.gameObject().SendMessage("Fire"));  // not delivered, so not counted
  gunner.Invoke("Fire", 0.1f);
  EXPECT_FALSE(gunner.IsInvoking("Fire"));
  EXPECT_FALSE(gunner.StartCoroutine(gunner.Patrol()));
  gunner.enabled(true);
  EXPECT_FALSE(gunner.enabled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused to work; it cannot be enabled again"));
  gunner.gameObject().SetActive(false);
  gunner.gameObject().SetActive(true);
  StepSeconds(1.0);  // past the delayed call Awake made; the routine of Awake has ended
  EXPECT_EQ(journal, std::vector<std::string>{});
}

TEST_F(RefuseTest, ABehaviourThatStartsKeepsItsWork) {
  const int part = 7;
  Gunner& gunner = MakeGunner(&part);
  Step();
  EXPECT_FALSE(gunner.IsRefused());
  EXPECT_TRUE(gunner.gameObject().SendMessage("Fire"));
  StepSeconds(0.6);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Fire 7"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Patrol 7"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Update 7"), journal.end());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace core_test

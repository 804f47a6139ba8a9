// Lookups by type, tag and name, in children and parents, and the scene singleton rule.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_singleton.h"
#include "tests/support/world_fixture.h"

namespace core_test {
namespace {

using engine::GameObject;

// Two empty types are enough here, since the lookups select by type alone.
struct Radar : engine::Behaviour {};
struct Turret : engine::Behaviour {};

using WorldLookupsTest = testing_support::WorldFixture;

// `asleep` is made first so that it would win if inactive objects counted; passing true shows that
// it then does.
TEST_F(WorldLookupsTest, FindObjectOfTypeTakesTheFirstActiveInSceneThenTreeOrder) {
  GameObject& asleep = world.CreateObject("asleep");
  asleep.SetActive(false);
  Radar& inactive = asleep.AddComponent<Radar>();
  GameObject& base = world.CreateObject("base");
  Radar& nested = base.CreateChild("mast").AddComponent<Radar>();
  Radar& later = world.CreateObject("later").AddComponent<Radar>();

  EXPECT_EQ(world.FindObjectOfType<Radar>(), &nested);  // depth-first: base's child before later
  EXPECT_EQ(world.FindObjectOfType<Radar>(true), &inactive);
  EXPECT_EQ(world.FindObjectOfType<Turret>(), nullptr);

  std::vector<Radar*> all;
  world.FindObjectsOfType(all);
  EXPECT_EQ(all, (std::vector<Radar*>{&nested, &later}));

  // The Radar sits on the child `mast`, so the mark has to reach it through its parent for the
  // lookup to move on to `later`. No Step runs in between.
  world.Destroy(base);  // being destroyed: no longer found, though it lives to the frame's end
  EXPECT_EQ(world.FindObjectOfType<Radar>(), &later);
}

TEST_F(WorldLookupsTest, FindObjectOfTypeLooksInEveryLoadedSceneAndTheSurvivors) {
  // The builders are registered under a name and fill the scene when it is loaded by that name.
  scenes.Add("Base", [](engine::Scene&, engine::World& w) { w.CreateObject("empty"); });
  scenes.Add("Hud", [](engine::Scene&, engine::World& w) { w.CreateObject("hud").AddComponent<Turret>(); });
  GameObject& keeper = world.CreateObject("keeper");
  Radar& kept = keeper.AddComponent<Radar>();
  // Has to come before the loads: "Base" is loaded without a mode and takes the place of the
  // current scene, and the keeper must outlive that. "Hud" is then added beside "Base", so the
  // lookups below have two scenes and the survivors to go through.
  world.DontDestroyOnLoad(keeper);
  world.LoadSceneNow("Base");
  world.LoadSceneNow("Hud", engine::LoadSceneMode::Additive);

  // Must stop the test on null, because the next line dereferences the same result.
  ASSERT_NE(world.FindObjectOfType<Turret>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Turret>()->gameObject().scene()->name, "Hud");
  EXPECT_EQ(world.FindObjectOfType<Radar>(), &kept);
}

TEST_F(WorldLookupsTest, FindWithTagAndFindSkipInactiveObjects) {
  GameObject& squad = world.CreateObject("squad");
  GameObject& hidden = squad.CreateChild("hidden");
  hidden.SetTag("Player");
  hidden.SetActive(false);
  GameObject& player = squad.CreateChild("player");
  player.SetTag("Player");
  GameObject& other = world.CreateObject("other");
  other.SetTag("Player");

  // `hidden` has the tag too and comes before `player` in the tree, so getting `player` shows that
  // the inactive one was passed over.
  EXPECT_EQ(world.FindWithTag("Player"), &player);
  EXPECT_EQ(world.FindWithTag("Boss"), nullptr);
  std::vector<GameObject*> players;
  world.FindGameObjectsWithTag("Player", players);
  EXPECT_EQ(players, (std::vector<GameObject*>{&player, &other}));

  EXPECT_EQ(world.Find("player"), &player);
  // A name with a slash is followed from the parent down to the child, while a plain name is also
  // found below the root. Both forms skip inactive objects, as the checks below show.
  EXPECT_EQ(world.Find("squad/player"), &player);
  EXPECT_EQ(world.Find("hidden"), nullptr);
  EXPECT_EQ(world.Find("squad/hidden"), nullptr);
  EXPECT_EQ(world.Find("squad/nobody"), nullptr);
}

class ComponentSearchTest : public testing_support::WorldFixture {
protected:
  // root (Turret)
  //   off (inactive, Radar)
  //     deep (Turret)
  //   on
  //     leaf (Radar)
  ComponentSearchTest()
      : root(world.CreateObject("root")),
        off(root.CreateChild("off")),
        deep(off.CreateChild("deep")),
        on(root.CreateChild("on")),
        leaf(on.CreateChild("leaf")),
        rootTurret(root.AddComponent<Turret>()),
        offRadar(off.AddComponent<Radar>()),
        deepTurret(deep.AddComponent<Turret>()),
        leafRadar(leaf.AddComponent<Radar>()) {
    // Switched off last, once the whole tree and its components are in place. `deep` keeps its own
    // flag and is inactive only through this parent.
    off.SetActive(false);
  }

  // The order of these members is the order in which the tree is built, because C++ initialises
  // members as declared and not as listed in the constructor. Moving `off` above `root` would use
  // `root` before it is bound, and swapping `off` and `on` would change the sibling order the
  // tests expect.
  GameObject& root;
  GameObject& off;
  GameObject& deep;
  GameObject& on;
  GameObject& leaf;
  Turret& rootTurret;
  Radar& offRadar;
  Turret& deepTurret;
  Radar& leafRadar;
};

TEST_F(ComponentSearchTest, InChildrenLooksAtItselfFirstThenDepthFirst) {
  EXPECT_EQ(root.GetComponentInChildren<Turret>(), &rootTurret);
  EXPECT_EQ(root.GetComponentInChildren<Radar>(), &leafRadar);     // off is skipped
  EXPECT_EQ(root.GetComponentInChildren<Radar>(true), &offRadar);  // off comes before on
  EXPECT_EQ(off.GetComponentInChildren<Turret>(), nullptr);        // inactive itself
  EXPECT_EQ(off.GetComponentInChildren<Turret>(true), &deepTurret);

  std::vector<Turret*> turrets;
  root.GetComponentsInChildren(turrets);
  EXPECT_EQ(turrets, std::vector<Turret*>{&rootTurret});
  // Emptied so that the next check holds whether the search appends to the vector or replaces its
  // contents.
  turrets.clear();
  root.GetComponentsInChildren(turrets, true);
  EXPECT_EQ(turrets, (std::vector<Turret*>{&rootTurret, &deepTurret}));
}

TEST_F(ComponentSearchTest, InParentLooksAtItselfFirstThenUpToTheRoot) {
  EXPECT_EQ(leaf.GetComponentInParent<Radar>(), &leafRadar);
  EXPECT_EQ(leaf.GetComponentInParent<Turret>(), &rootTurret);
  // Without inactive ones, the inactive objects on the way (deep, off) are passed over.
  EXPECT_EQ(deep.GetComponentInParent<Turret>(), &rootTurret);
  // The only Radar on the way up is on `off`, which is inactive, and the root has none.
  EXPECT_EQ(deep.GetComponentInParent<Radar>(), nullptr);
  EXPECT_EQ(deep.GetComponentInParent<Turret>(true), &deepTurret);
  EXPECT_EQ(deep.GetComponentInParent<Radar>(true), &offRadar);
  // Only `on` and `root` are searched. The Radars on the sibling `off` and on the child `leaf` are
  // not on that path.
  EXPECT_EQ(on.GetComponentInParent<Radar>(), nullptr);
}

// A manager that registers itself when created, and one found only by lookup.
struct Commander : engine::Behaviour {
  // Static, so it outlives the world of a single test and is shared by the tests that use
  // Commander.
  static engine::LookedUpWhenGone<Commander> instance;
  void Awake() override { instance.Claim(this); }
};
engine::LookedUpWhenGone<Commander> Commander::instance;

// Has no Awake and so never claims; `instance` can be filled only by a lookup through Get.
struct Spotter : engine::Behaviour {
  static engine::LookedUpWhenGone<Spotter> instance;
};
engine::LookedUpWhenGone<Spotter> Spotter::instance;

TEST_F(WorldLookupsTest, ASceneSingletonIsSetAtAwake) {
  // Awake runs inside AddComponent on an active object, so the instance is set without a Step.
  Commander& commander = world.CreateObject("commander").AddComponent<Commander>();
  EXPECT_EQ(Commander::instance.Peek(), &commander);
  EXPECT_EQ(Commander::instance.Get(), &commander);
}

TEST_F(WorldLookupsTest, ASceneSingletonFallsBackToTheFirstActiveOneAndCachesIt) {
  GameObject& asleep = world.CreateObject("asleep");
  asleep.SetActive(false);
  asleep.AddComponent<Spotter>();
  EXPECT_EQ(Spotter::instance.Get(), nullptr);  // none active

  Spotter& first = world.CreateObject("first").AddComponent<Spotter>();
  world.CreateObject("second").AddComponent<Spotter>();
  // Peek reports what is held and doesn't search. It stays null with two active Spotters until Get
  // has looked one up, and afterwards returns that one.
  EXPECT_EQ(Spotter::instance.Peek(), nullptr);
  EXPECT_EQ(Spotter::instance.Get(), &first);
  EXPECT_EQ(Spotter::instance.Peek(), &first);
}

TEST_F(WorldLookupsTest, ASceneSingletonIsEmptyAfterDestroyAndFindsTheNextOne) {
  Commander& first = world.CreateObject("first").AddComponent<Commander>();
  Commander& second = world.CreateObject("second").AddComponent<Commander>();
  EXPECT_EQ(Commander::instance.Peek(), &second);  // the last one made
  // Takes the instance back from `second`. Otherwise destroying `first` would leave `second` held,
  // and the lookup after a destroy would not be reached.
  Commander::instance.Claim(&first);

  world.Destroy(first.gameObject());
  Step();
  EXPECT_EQ(Commander::instance.Peek(), nullptr);
  // `second` claims only in Awake, which ran long before, so it can come back only through the
  // lookup.
  EXPECT_EQ(Commander::instance.Get(), &second);

  world.Destroy(second.gameObject());
  Step();
  EXPECT_EQ(Commander::instance.Get(), nullptr);
}

// The two rules without lookup, and first-one-wins with it; each type keeps its own place.
struct Dispatcher : engine::Behaviour {
  // `static inline` defines the holder here, with no separate definition below the struct as
  // Commander needs.
  static inline engine::FirstOneWins<Dispatcher> instance;
  bool won = false;
  // Claim tells whether this component holds the instance afterwards; `won` keeps the answer for
  // the tests.
  void Awake() override { won = instance.Claim(this); }
};
struct Courier : engine::Behaviour {
  static inline engine::LastOneWins<Courier> instance;
  void Awake() override { instance.Claim(this); }
};
struct Keeper : engine::Behaviour {
  // The second argument turns the lookup on; without it, as in Dispatcher, Get returns null once
  // the holder is gone.
  static inline engine::FirstOneWins<Keeper, engine::WhenGone::LookedUp> instance;
  bool won = false;
  void Awake() override { won = instance.Claim(this); }
};

TEST_F(WorldLookupsTest, FirstOneWinsKeepsTheFirstWhileItLivesAndLooksNothingUp) {
  Dispatcher& first = world.CreateObject("first").AddComponent<Dispatcher>();
  Dispatcher& second = world.CreateObject("second").AddComponent<Dispatcher>();
  EXPECT_TRUE(first.won);
  EXPECT_FALSE(second.won);
  EXPECT_EQ(Dispatcher::instance.Get(), &first);
  EXPECT_TRUE(Dispatcher::instance.Claim(&first));  // the instance may claim again

  world.Destroy(first.gameObject());
  Step();
  EXPECT_EQ(Dispatcher::instance.Get(), nullptr);  // the active second one is not looked up
  // The destroyed holder no longer counts, so the next claim wins. `second` is older and still
  // active, but it made its one claim while `first` was alive.
  Dispatcher& third = world.CreateObject("third").AddComponent<Dispatcher>();
  EXPECT_TRUE(third.won);
  EXPECT_EQ(Dispatcher::instance.Get(), &third);
}

TEST_F(WorldLookupsTest, LastOneWinsTakesEachNewOneAndLooksNothingUp) {
  Courier& first = world.CreateObject("first").AddComponent<Courier>();
  EXPECT_EQ(Courier::instance.Get(), &first);
  Courier& second = world.CreateObject("second").AddComponent<Courier>();
  EXPECT_EQ(Courier::instance.Get(), &second);

  // The holder is the one destroyed here, since `second` replaced `first` in its Awake.
  world.Destroy(second.gameObject());
  Step();
  EXPECT_EQ(Courier::instance.Get(), nullptr);  // the first is alive but not looked up
}

TEST_F(WorldLookupsTest, FirstOneWinsWithLookupFindsOneBeforeItsAwakeWhichThenWins) {
  // While a build is open, Awake waits: an earlier Awake may ask before the instance claims.
  world.BeginBuild();
  world.CreateObject("keeper").AddComponent<Keeper>();
  world.CreateObject("copy").AddComponent<Keeper>();
  // Neither Keeper has claimed yet, so Get has to look one up and finds the first made. EndBuild
  // then runs the Awakes: the claim from "keeper" succeeds because it is already the instance, and
  // "copy" can't displace it.
  Keeper* asked = Keeper::instance.Get();
  world.EndBuild();
  // Must stop the test on null, as the following checks dereference `asked`.
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->gameObject().name, "keeper");
  EXPECT_TRUE(asked->won);
  EXPECT_EQ(Keeper::instance.Get(), asked);
}

}  // namespace
}  // namespace core_test

// Scene loads between frames: replacing, additive, in the background, unloads, the active
// scene, survivors of a replacing load, and requests that cannot be met.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/world_probe.h"

namespace core_test {
namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::World;

// Copies the names in the order given, so a test can compare load order and keep the result after
// the scenes themselves are gone.
std::vector<std::string> Names(const std::vector<Scene*>& loaded) {
  std::vector<std::string> names;
  for (const Scene* s : loaded) names.push_back(s->name);
  return names;
}

class WorldScenesTest : public ProbeTest {
protected:
  WorldScenesTest() {
    // Each scene holds one object carrying a probe named after the scene.
    for (const char* name : {"Menu", "Level1", "Hud", "Sandbox"}) {
      // The builder runs at each load of its scene, long after this loop. Copying `name` is
      // enough, as it points to a string literal.
      scenes.Add(name, [this, name](Scene&, World& w) { AddProbe(w.CreateObject(name), name); });
    }
    // A scene's place in this list is its build index: Menu 0, Level1 1, Hud 2. Sandbox is left
    // out on purpose, for the test of scenes without an index.
    world.SetBuildOrder({"Menu", "Level1", "Hud"});
    // Scene events go into the same journal as the probes' callbacks, so a test can check the
    // order between the two.
    world.sceneLoaded.Subscribe([this](Scene& s, LoadSceneMode) { journal.push_back("loaded " + s.name); });
    world.sceneUnloaded.Subscribe(
        [this](std::string_view name) { journal.push_back("unloaded " + std::string(name)); });
    world.LoadSceneNow("Menu");
    // Gets Menu's Start over with and then empties the journal, so each test begins with a scene
    // already running and sees only the lines it causes.
    Step();
    Take();
  }

  std::vector<std::string> Loaded() const { return Names(world.LoadedScenes()); }
};

TEST_F(WorldScenesTest, AReplacingLoadHappensAtTheEndOfTheFrameAndDestroysTheOldScene) {
  // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
  // plain pointer would dangle.
  Ref<GameObject> menu = world.Find("Menu");
  world.LoadScene("Level1");
  EXPECT_EQ(world.GetActiveScene()->name, "Menu");  // nothing changes before the frame ends
  Step();
  // The old scene still gets its whole frame and is torn down before the new one is built. Level1
  // wakes in this frame, but its Start waits for the next one.
  EXPECT_EQ(Take(), (Journal{"Menu.FixedUpdate", "Menu.Update", "Menu.LateUpdate", "Menu.OnDisable", "Menu.OnDestroy",
                             "unloaded Menu", "Level1.Awake", "Level1.OnEnable", "loaded Level1"}));
  EXPECT_FALSE(menu);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Level1"});
  EXPECT_EQ(world.GetActiveScene()->name, "Level1");
  EXPECT_EQ(world.GetActiveScene()->buildIndex, 1);
  EXPECT_EQ(world.GetSceneByName("Menu"), nullptr);
  Step();
  EXPECT_EQ(Take(), (Journal{"Level1.Start", "Level1.FixedUpdate", "Level1.Update", "Level1.LateUpdate"}));
}

TEST_F(WorldScenesTest, AnAdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
  world.LoadScene("Hud", LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Menu", "Hud"}));
  EXPECT_EQ(world.GetActiveScene()->name, "Menu");
  ASSERT_NE(world.Find("Hud"), nullptr);
  EXPECT_EQ(world.Find("Hud")->scene(), world.GetSceneByName("Hud"));
  EXPECT_NE(world.Find("Menu"), nullptr);
}

TEST_F(WorldScenesTest, ObjectsMadeWhileASceneWakesLandInThatScene) {
  scenes.Add("Spawner", [this](Scene&, World& w) {
    Probe& p = AddProbe(w.CreateObject("spawner"), "spawner");
    // Set after AddProbe has returned, so this relies on Awake being held back until the builder
    // is done. CreateObject is given no scene here, and Menu is still the active one, yet the
    // object must land in the scene that is waking.
    p.onCallback = [&w](std::string_view callback) {
      if (callback == "Awake") w.CreateObject("spawned");
    };
  });
  world.LoadSceneNow("Spawner", LoadSceneMode::Additive);
  ASSERT_NE(world.Find("spawned"), nullptr);
  EXPECT_EQ(world.Find("spawned")->scene()->name, "Spawner");
  EXPECT_EQ(world.GetActiveScene()->name, "Menu");
}

TEST_F(WorldScenesTest, ABackgroundLoadFinishesOnALaterFrame) {
  // A loading screen asks in one frame and watches the load in the next ones.
  Probe& loader = AddProbe(*world.Find("Menu"), "loader");
  std::shared_ptr<engine::AsyncLoad> load;
  std::vector<bool> seenDone;
  loader.onCallback = [&](std::string_view callback) {
    // Also guards the teardown: the probe outlives this test's locals and still gets OnDisable and
    // OnDestroy, which must return before touching `load` or `seenDone`.
    if (callback != "Update") return;
    if (load == nullptr) load = world.LoadSceneAsync("Hud");
    seenDone.push_back(load->isDone);
  };
  Step();
  ASSERT_NE(load, nullptr);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(world.GetSceneByName("Hud"), nullptr);
  Take();
  Step();
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Menu", "Hud"}));
  EXPECT_EQ(world.GetActiveScene()->name, "Menu");
  const Journal lines = Take();
  // Menu and the loader note their own callbacks earlier in the same frame, so only the last three
  // lines are compared.
  EXPECT_EQ((Journal{lines.end() - 3, lines.end()}), (Journal{"Hud.Awake", "Hud.OnEnable", "loaded Hud"}));
  Step();
  // The first Update makes the request, the second runs before the load finishes later in that
  // frame, and the third is the first to see it done.
  EXPECT_EQ(seenDone, (std::vector<bool>{false, false, true}));
}

TEST_F(WorldScenesTest, UnloadingDestroysTheScenesObjectsAndMovesTheActiveScene) {
  world.LoadSceneNow("Hud", LoadSceneMode::Additive);
  // New objects go to the active scene, so the marker below lands in Hud and must vanish with it.
  world.SetActiveScene(*world.GetSceneByName("Hud"));
  EXPECT_EQ(world.CreateObject("marker").scene()->name, "Hud");
  Take();

  world.UnloadScene("Hud");
  Step();
  const Journal lines = Take();
  EXPECT_EQ((Journal{lines.end() - 3, lines.end()}), (Journal{"Hud.OnDisable", "Hud.OnDestroy", "unloaded Hud"}));
  EXPECT_EQ(world.Find("marker"), nullptr);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Menu"});
  EXPECT_EQ(world.GetActiveScene()->name, "Menu");

  world.UnloadScene("Hud");
  Step();
  // Hud is no longer loaded, so the second request fails. A count of one also shows that the first
  // unload logged nothing.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(WorldScenesTest, ObjectsKeptAcrossLoadsSurviveAReplacingLoadWithTheirChildren) {
  GameObject& music = world.CreateObject("music");
  AddProbe(music, "music");
  GameObject& track = music.CreateChild("track");
  world.DontDestroyOnLoad(track);  // keeps its root, and so the whole tree
  Take();

  world.LoadScene("Level1");
  Step();
  // The prefix matches both OnDisable and OnDestroy but not OnEnable: a survivor is never switched
  // off on its way across.
  for (const std::string& line : Take()) EXPECT_EQ(line.find("music.OnD"), std::string::npos) << line;
  // Compares addresses: the very same object must survive, not a copy of it.
  ASSERT_EQ(world.Find("music"), &music);
  EXPECT_EQ(music.scene()->name, "DontDestroyOnLoad");
  EXPECT_EQ(track.scene(), music.scene());
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Level1"});
  EXPECT_EQ(world.FindObjectOfType<Probe>()->gameObject().name, "Level1");  // scenes come first

  world.LoadScene("Menu");
  Step(2);
  EXPECT_EQ(world.Find("music"), &music);
  // The journal was emptied by the Take above, so these are the two frames just stepped: the one
  // that loads Menu and the one after it. The survivor misses neither.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "music.Update"), 2);
}

TEST_F(WorldScenesTest, AMissingSceneLogsOneErrorAndChangesNothing) {
  Ref<GameObject> menu = world.Find("Menu");
  world.LoadScene("Nowhere");
  // The build order holds indexes 0 to 2, so 7 is past its end and -1 before its start. The
  // replacing requests must fail without first destroying Menu.
  world.LoadScene(7);
  world.LoadScene(-1, LoadSceneMode::Additive);
  Step();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);  // one per request
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nowhere"));
  EXPECT_TRUE(menu);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Menu"});
  EXPECT_EQ(world.GetActiveScene()->name, "Menu");
  EXPECT_EQ(Take(), (Journal{"Menu.FixedUpdate", "Menu.Update", "Menu.LateUpdate"}));
}

TEST_F(WorldScenesTest, ScenesLoadByBuildIndexAndThoseOutsideTheOrderHaveNone) {
  world.LoadScene(2);
  Step();
  ASSERT_NE(world.GetSceneByName("Hud"), nullptr);
  EXPECT_EQ(world.GetSceneByName("Hud")->buildIndex, 2);

  world.LoadScene("Sandbox", LoadSceneMode::Additive);
  Step();
  ASSERT_NE(world.GetSceneByName("Sandbox"), nullptr);
  // -1 marks a scene outside the build order. Such a scene can be loaded only by name, since a
  // request for index -1 is an error.
  EXPECT_EQ(world.GetSceneByName("Sandbox")->buildIndex, -1);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Hud", "Sandbox"}));
}

}  // namespace
}  // namespace core_test

// Dumps of live state are scene files: loading a dump gives the same state back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/content_dump.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "tests/engine/content/content_files.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/same_json.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace content_test {
namespace {

using nlohmann::json;

using testing_support::ExpectSameJson;

// Each test works on its own copy of the fixture content in a temp folder, so it can write dumps
// next to the fixture scenes and load them by name without touching the checked-in files.
class ContentDumpTest : public testing_support::WorldFixture {
protected:
  ContentDumpTest() {
    RegisterTypes();
    std::filesystem::copy(FixtureRoot(), dir.Path(), std::filesystem::copy_options::recursive);
  }
  // The order of these three members matters: library is built from dir's path and source from
  // library. All three exist before the constructor body copies the fixtures in, so the library is
  // created over a folder that is still empty.
  engine::TempDir dir;
  engine::ContentLibrary library{dir.Path()};
  engine::ContentSceneSource source{library};
};

TEST_F(ContentDumpTest, ADumpedSceneLoadsBackToTheSameState) {
  source.Install(world);
  world.LoadSceneNow("Arena");
  world.GetActiveScene()->RootObjects()[0]->GetComponent<Health>()->hitPoints = 7;  // live state, not the file's
  const std::string first = engine::DumpScene(*world.GetActiveScene(), &library);

  // Written below scenes/, the dump becomes a scene that the installed source can load under its
  // file name.
  WriteContent(dir.Path(), "scenes/Dumped.json", first);
  world.LoadSceneNow("Dumped");
  // The streamed text is evaluated only when the check fails, and then the log holds at least one
  // line, so front() is valid.
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines().front().text;
  ASSERT_EQ(world.GetActiveScene()->name, "Dumped");
  EXPECT_EQ(world.Find("Player")->GetComponent<Health>()->hitPoints, 7);
  // Instances come back expanded, with their overrides and their own internal references.
  engine::GameObject* soldierB = world.Find("Enemies/Soldier B");
  ASSERT_NE(soldierB, nullptr);
  // Soldier B's rifle must aim at the Health of this same Soldier B, not at that of Soldier A or
  // of the template.
  EXPECT_EQ(soldierB->transform().Find("Rifle")->Owner().GetComponent<Weapon>()->victim.Get(),
            soldierB->GetComponent<Health>());
  const std::string second = engine::DumpScene(*world.GetActiveScene(), &library);

  // The parsed values are compared, so layout and the order of keys play no part.
  ExpectSameJson(json::parse(first), json::parse(second));
}

TEST_F(ContentDumpTest, ReferencesAreWrittenAsTheFilesWriteThem) {
  source.Install(world);
  world.LoadSceneNow("Arena");
  // Additive loading keeps Arena, so the dump lists two scenes in load order: Arena at index 0 and
  // Extra at index 1.
  world.LoadSceneNow("Extra", engine::LoadSceneMode::Additive);
  auto* mover = world.Find("Player")->GetComponent<Mover>();
  mover->target = world.Find("Flag");  // in another scene
  const json dump = json::parse(engine::DumpScenes(world, &library));

  ASSERT_EQ(dump["scenes"].size(), 2u);
  EXPECT_EQ(dump["scenes"][1]["name"], "Extra");
  const json& player = dump["scenes"][0]["objects"][0];
  EXPECT_EQ(player["name"], "Player");
  EXPECT_EQ(player["layer"], 8);
  const json& moverFields = player["components"][0]["fields"];
  // A target in another scene needs the scene's name beside the path; one in the same scene, like
  // the weapon's victim below, is a bare path string.
  EXPECT_EQ(moverFields["target"], (json{{"scene", "Extra"}, {"path", "Flag"}}));
  EXPECT_EQ(moverFields["stance"], "Patrol");
  EXPECT_EQ(moverFields["colour"], json::parse("[1, 0.5, 0, 1]"));
  EXPECT_EQ(player["components"][0]["enabled"], true);
  const json& weapon = player["children"][1]["components"][0];
  EXPECT_EQ(weapon["enabled"], false);
  EXPECT_EQ(weapon["fields"]["victim"], "Enemies/Boss");
  EXPECT_EQ(weapon["fields"]["projectile"], (json{{"template", "Shell"}}));
  // The member is a float. Widened to double, 0.1f is about 0.10000000149 and would not equal the
  // 0.1 here.
  EXPECT_EQ(weapon["fields"]["modes"][0]["interval"], 0.1);  // shortest text of the float
  const json& spawner = dump["scenes"][0]["objects"][2]["components"][0];
  EXPECT_EQ(spawner["fields"]["level"], (json{{"asset", "Story1"}}));
  const json& marker = dump["scenes"][0]["objects"][1]["children"][0]["components"][1];
  // The whole object is compared, so any extra key would fail the check.
  EXPECT_EQ(marker, (json{{"type", "Marker"}, {"fields", {{"note", "big"}}}}));  // no enabled flag

  mover->target = nullptr;
  EXPECT_TRUE(json::parse(engine::DumpScene(*world.GetActiveScene()))["objects"][0]["components"][0]["fields"]["target"]
                  .is_null());
}

// Siblings that share a name (placed soldiers, pool copies), names a plain path cannot hold, and
// references between the scenes of one world.
TEST_F(ContentDumpTest, EveryReferenceOfADumpNamesOneObjectAndLoadsBack) {
  scenes.Add("Level", [](engine::Scene&, engine::World& w) {
    engine::GameObject& enemies = w.CreateObject("Enemies");
    // An index counts only the siblings of the same name: the fourth child is Soldier[2], because
    // Medic in between is not counted. Medic, being the only one, needs no index.
    for (const char* name : {"Soldier", "Soldier", "Medic", "Soldier"}) enemies.CreateChild(name).CreateChild("Rifle");
    w.CreateObject("Enemies");  // a second root of that name
    w.CreateObject("Slot[1]");
    w.CreateObject("in/out");
    w.CreateObject("in/out");
  });
  scenes.Add("Hud", [](engine::Scene&, engine::World& w) { w.CreateObject("Marker"); });
  world.LoadSceneNow("Level");
  world.LoadSceneNow("Hud", engine::LoadSceneMode::Additive);
  engine::GameObject& kept = world.CreateObject("Kept");
  world.DontDestroyOnLoad(kept);

  // The roots in creation order are Enemies, Enemies, Slot[1], in/out and in/out, which gives the
  // places 0 to 4 used below.
  const std::vector<engine::GameObject*>& roots = world.GetSceneByName("Level")->RootObjects();
  const std::vector<engine::Transform*>& soldiers = roots[0]->transform().Children();
  struct Aim {
    engine::GameObject* from;
    engine::GameObject* to;
    json written;  // as the dump writes the reference
  };
  // The order of the rows matters. An object that is both a source and a target appears as a
  // source first, so its Mover is added before its Health and stays at components[0], where the
  // check on the dump looks for it. Slot[1] is written with an extra [0], since its own name
  // already ends like an index.
  const Aim aims[] = {
      {roots[1], &soldiers[3]->Find("Rifle")->Owner(), "Enemies[0]/Soldier[2]/Rifle"},
      {roots[2], &soldiers[2]->Owner(), "Enemies[0]/Medic"},
      {roots[3], roots[2], "Slot[1][0]"},
      {roots[4], roots[3], "[3]"},  // by its place among the roots: a path cannot hold its name
      {world.Find("Marker"), roots[1], json{{"scene", "Level"}, {"path", "Enemies[1]"}}},
      {&kept, world.Find("Marker"), json{{"scene", "Hud"}, {"path", "Marker"}}},
      {&soldiers[0]->Owner(), &kept, json{{"scene", "DontDestroyOnLoad"}, {"path", "Kept"}}},
  };
  float mark = 1.0f;  // tells the targets apart after the load
  for (const Aim& aim : aims) {
    auto& mover = aim.from->AddComponent<Mover>();
    mover.target = aim.to;
    mover.speed = mark;
    // Source and target share one number: the first pair gets speed 1 and armour 1, the seventh
    // gets 7 and 7. After loading, a reference bound to the wrong object shows up as two numbers
    // that differ.
    aim.to->AddComponent<Health>().armour = mark++;
  }
  const std::string first = engine::DumpScenes(world, &library);
  const json dump = json::parse(first);
  // One entry for each row of aims, in the same order: the index of the scene in the dump, then a
  // JSON pointer below its objects. Scene 0 is Level, 1 is Hud and 2 holds the surviving object.
  const std::pair<size_t, const char*> places[] = {{0, "/1"}, {0, "/2"}, {0, "/3"},           {0, "/4"},
                                                   {1, "/0"}, {2, "/0"}, {0, "/0/children/0"}};
  for (size_t i = 0; i < std::size(aims); ++i) {
    const json& object = dump["scenes"][places[i].first]["objects"][json::json_pointer(places[i].second)];
    EXPECT_EQ(object["components"][0]["fields"]["target"], aims[i].written) << i;
  }

  WriteContent(dir.Path(), "dump.json", first);
  // The dump goes into a second, empty world, so nothing can bind to the objects it was made from.
  engine::World loaded;
  engine::ContentErrors errors;
  ASSERT_TRUE(engine::LoadDump(dir.Path() / "dump.json", library, loaded, errors)) << errors.front().ToString();
  // Each reference found the copy of its own target.
  std::vector<Mover*> movers;
  loaded.FindObjectsOfType(movers);
  // Without this count, a load that lost some movers would pass the loop below.
  ASSERT_EQ(movers.size(), std::size(aims));
  for (Mover* mover : movers) {
    ASSERT_NE(mover->target.Get(), nullptr) << mover->gameObject().name;
    EXPECT_EQ(mover->target->GetComponent<Health>()->armour, mover->speed) << mover->gameObject().name;
  }
  EXPECT_EQ(loaded.SurvivorScene().RootObjects().size(), 1u);
  // Here the text itself must match, so a dump of the loaded world repeats the first one character
  // for character.
  EXPECT_EQ(engine::DumpScenes(loaded, &library), first);
}

TEST_F(ContentDumpTest, ADumpThatIsNotOneIsRefusedWithItsPointer) {
  struct Case {
    const char* text;
    const char* pointer;
    const char* message;
  };
  // The cases go from the outer shape inwards: no scene list, two scenes of one name, which a
  // reference by scene name could not tell apart, and a reference to a scene that the dump does
  // not hold.
  const Case cases[] = {
      {R"({"objects": []})", "/scenes", "expected a dump"},
      {R"({"scenes": [{"name": "A", "objects": []}, {"name": "A", "objects": []}]})", "/scenes/1/name",
       "a second scene 'A'"},
      {R"({"scenes": [{"name": "A", "objects": [{"name": "X", "components": [{"type": "Mover", "fields":
           {"target": {"scene": "B", "path": "X"}}}]}]}]})",
       "/scenes/0/objects/0/components/0/fields/target", "no scene 'B' in this dump"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteContent(dir.Path(), "dump.json", c.text);
    engine::World loaded;
    engine::ContentErrors errors;
    EXPECT_FALSE(engine::LoadDump(dir.Path() / "dump.json", library, loaded, errors));
    // This has to stop the test, since the next lines read errors[0].
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].pointer, c.pointer);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    std::vector<Mover*> movers;
    loaded.FindObjectsOfType(movers);
    // Only the last case has a Mover in its text, so it is the one that shows that a refused dump
    // leaves no objects in the world.
    EXPECT_TRUE(movers.empty());
  }
}

}  // namespace
}  // namespace content_test

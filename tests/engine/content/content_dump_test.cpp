// Dumps of live state are scene files: loading a dump gives the same state back.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/content_dump.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "tests/engine/content/content_files.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace content_test {
namespace {

using nlohmann::json;

// Equal, with numbers allowed to differ by float rounding (Euler angles pass through quaternions).
void ExpectSameJson(const json& a, const json& b, const std::string& pointer = "") {
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << pointer;
  } else if (a.is_object() && b.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << pointer;
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << pointer << "/" << it.key();
      ExpectSameJson(it.value(), b[it.key()], pointer + "/" + it.key());
    }
  } else if (a.is_array() && b.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << pointer;
    for (size_t i = 0; i < a.size(); ++i) ExpectSameJson(a[i], b[i], pointer + "/" + std::to_string(i));
  } else {
    EXPECT_EQ(a, b) << pointer;
  }
}

class ContentDumpTest : public testing_support::WorldFixture {
protected:
  ContentDumpTest() {
    RegisterTypes();
    std::filesystem::copy(FixtureRoot(), dir.Path(), std::filesystem::copy_options::recursive);
  }
  engine::TempDir dir;
  engine::ContentLibrary library{dir.Path()};
  engine::ContentSceneSource source{library};
};

TEST_F(ContentDumpTest, ADumpedSceneLoadsBackToTheSameState) {
  source.Install(world);
  world.LoadSceneNow("Arena");
  world.GetActiveScene()->RootObjects()[0]->GetComponent<Health>()->hitPoints = 7;  // live state, not the file's
  const std::string first = engine::DumpScene(*world.GetActiveScene(), &library);

  WriteContent(dir.Path(), "scenes/Dumped.json", first);
  world.LoadSceneNow("Dumped");
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines().front().text;
  ASSERT_EQ(world.GetActiveScene()->name, "Dumped");
  EXPECT_EQ(world.Find("Player")->GetComponent<Health>()->hitPoints, 7);
  // Instances come back expanded, with their overrides and their own internal references.
  engine::GameObject* soldierB = world.Find("Enemies/Soldier B");
  ASSERT_NE(soldierB, nullptr);
  EXPECT_EQ(soldierB->transform().Find("Rifle")->Owner().GetComponent<Weapon>()->victim.Get(),
            soldierB->GetComponent<Health>());
  const std::string second = engine::DumpScene(*world.GetActiveScene(), &library);

  ExpectSameJson(json::parse(first), json::parse(second));
}

TEST_F(ContentDumpTest, ReferencesAreWrittenAsTheFilesWriteThem) {
  source.Install(world);
  world.LoadSceneNow("Arena");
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
  EXPECT_EQ(moverFields["target"], (json{{"scene", "Extra"}, {"path", "Flag"}}));
  EXPECT_EQ(moverFields["stance"], "Patrol");
  EXPECT_EQ(moverFields["colour"], json::parse("[1, 0.5, 0, 1]"));
  EXPECT_EQ(player["components"][0]["enabled"], true);
  const json& weapon = player["children"][1]["components"][0];
  EXPECT_EQ(weapon["enabled"], false);
  EXPECT_EQ(weapon["fields"]["victim"], "Enemies/Boss");
  EXPECT_EQ(weapon["fields"]["projectile"], (json{{"template", "Shell"}}));
  EXPECT_EQ(weapon["fields"]["modes"][0]["interval"], 0.1);  // shortest text of the float
  const json& spawner = dump["scenes"][0]["objects"][2]["components"][0];
  EXPECT_EQ(spawner["fields"]["level"], (json{{"asset", "Story1"}}));
  const json& marker = dump["scenes"][0]["objects"][1]["children"][0]["components"][1];
  EXPECT_EQ(marker, (json{{"type", "Marker"}, {"fields", {{"note", "big"}}}}));  // no enabled flag

  mover->target = nullptr;
  EXPECT_TRUE(json::parse(engine::DumpScene(*world.GetActiveScene()))["objects"][0]["components"][0]["fields"]["target"]
                  .is_null());
}

}  // namespace
}  // namespace content_test

// The game's content rules run on each component authored in a file that loaded cleanly, and
// report under the component's file and pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/validate_content.h"
#include "engine/core/game_object.h"
#include "tests/engine/content/content_files.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/temp_dir.h"

namespace content_test {
namespace {

// Health must give hitPoints (a warning when it leaves them out) and may not have negative armour.
const engine::ContentRule kHealthRules[] = {{"Health", [](engine::AuthoredComponent& site) {
                                               const auto& health = static_cast<const Health&>(site.component());
                                               if (!site.Gives("/hitPoints")) site.Warning("", "leaves out hitPoints");
                                               if (health.armour < 0.0f) site.Error("/armour", "armour below 0");
                                             }}};

TEST(ContentRulesTest, RulesSeeEachAuthoredComponentOnceAndReportWhereItIs) {
  RegisterTypes();
  engine::TempDir dir;
  WriteContent(dir.Path(), "build.json", R"({"scenes": ["S", "Broken"]})");
  WriteContent(dir.Path(), "templates/T.json", R"({"name": "T", "children": [
      {"name": "Body", "components": [{"type": "Health", "fields": {"armour": -1}}]}]})");
  WriteContent(dir.Path(), "scenes/S.json", R"({"objects": [
      {"template": "T"},
      {"name": "A", "components": [{"type": "Mover"}, {"type": "Health", "fields": {"hitPoints": 3}}]},
      {"name": "B", "children": [{"name": "C", "components": [{"type": "Health"}]}]}]})");
  // A file with faults is reported by its faults alone.
  WriteContent(dir.Path(), "scenes/Broken.json",
               R"({"objects": [{"name": "D", "components": [{"type": "Health", "fields": {"armour": "x"}}]}]})");

  const engine::ContentErrors errors = engine::ValidateContent(dir.Path(), kHealthRules);
  std::vector<std::string> lines;
  for (const auto& e : errors) lines.push_back(e.ToString().substr(dir.Path().generic_string().size() + 1));
  // The rules run once everything has loaded: their findings follow the load faults.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "scenes/Broken.json: /objects/0/components/0/fields/armour: expected a number, got \"x\"",
                       "templates/T.json: /children/0/components/0: warning: leaves out hitPoints",
                       "templates/T.json: /children/0/components/0/fields/armour: armour below 0",
                       "scenes/S.json: /objects/2/children/0/components/0: warning: leaves out hitPoints",
                   }));
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_FALSE(errors[0].warning);
  EXPECT_TRUE(errors[1].warning);
  EXPECT_FALSE(errors[2].warning);
  EXPECT_TRUE(errors[3].warning);
}

// A rule may look into another file's scene: every scene that loaded cleanly, wherever it comes
// in the order; a scene with faults or of another name has no roots.
TEST(ContentRulesTest, RulesSeeTheRootsOfEveryCleanScene) {
  RegisterTypes();
  engine::TempDir dir;
  WriteContent(dir.Path(), "build.json", R"({"scenes": ["A", "Z", "Broken"]})");
  WriteContent(dir.Path(), "scenes/A.json", R"({"objects": [{"name": "Table", "components": [{"type": "Mover"}]}]})");
  WriteContent(dir.Path(), "scenes/Z.json", R"({"objects": [{"name": "Z1"}, {"name": "Z2"}]})");
  WriteContent(dir.Path(), "scenes/Broken.json", R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})");
  std::vector<std::string> seen;
  const engine::ContentRule rules[] = {{"Mover", [&seen](engine::AuthoredComponent& site) {
                                          for (const char* scene : {"Z", "Broken", "Missing", "A"}) {
                                            std::string names = std::string(scene) + ":";
                                            for (const engine::GameObject* root : site.SceneRoots(scene))
                                              names += " " + root->name;
                                            seen.push_back(names);
                                          }
                                        }}};
  engine::ValidateContent(dir.Path(), rules);
  EXPECT_EQ(seen, (std::vector<std::string>{"Z: Z1 Z2", "Broken:", "Missing:", "A: Table"}));
}

TEST(ContentRulesTest, WithoutRulesCleanContentHasNoFaults) {
  RegisterTypes();
  engine::TempDir dir;
  WriteContent(dir.Path(), "build.json", R"({"scenes": ["S"]})");
  WriteContent(dir.Path(), "scenes/S.json", R"({"objects": [{"name": "C", "components": [{"type": "Health"}]}]})");
  EXPECT_TRUE(engine::ValidateContent(dir.Path()).empty());
}

}  // namespace
}  // namespace content_test

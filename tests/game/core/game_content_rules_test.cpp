// The game's own content rules: soldiers have what they need to start, level table entries name
// a control-type scene, and missiles do not look for their lock on their own layer.
#include "game/game_content_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/validate_content.h"
#include "tests/game/game_fixture.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test writes a small content tree into its own temporary folder and compares the full fault
// list, texts and order included. A template or level entry that appears in no expected line is
// thereby proven to be accepted.
class GameContentRulesTest : public testing_support::GameFixture {
protected:
  void Write(const std::string& relative, const std::string& text) { testing_support::WriteText(dir / relative, text); }
  // Each fault as "<file below the root>: <pointer>: <message>".
  std::vector<std::string> Validate() {
    // The validator's lines start with the content root, which differs from run to run. Cutting
    // the root's length plus one for the slash leaves a stable text: with a root of 6 characters,
    // "/tmp/x/build.json: ..." is cut at 7 and becomes "build.json: ...". A line shorter than the
    // cut would make substr throw.
    std::vector<std::string> lines;
    // The folder is read at the time of the call, so a test has to write all its files first.
    for (const engine::ContentError& e : engine::ValidateContent(dir.Path(), game::GameContentRules())) {
      lines.push_back(e.ToString().substr(dir.Path().generic_string().size() + 1));
    }
    return lines;
  }
  engine::TempDir dir;
};

// Whole and Linked show the two accepted ways to have an animator, on the object itself or through
// the Animator field. The other two templates each lack one part, so exactly two faults are
// expected.
TEST_F(GameContentRulesTest, ASoldierWithoutAgentOrAnimatorIsAnError) {
  Write("build.json", R"({"scenes": []})");
  Write("templates/Whole.json", R"({"name": "Whole", "components": [
      {"type": "NavMeshAgent"}, {"type": "Animator"}, {"type": "EnemyAI"}]})");
  // The animator may also be a reference to another object's.
  Write("templates/Linked.json", R"({"name": "Linked", "components": [
      {"type": "NavMeshAgent"}, {"type": "EnemyAI", "fields": {"Animator": "Linked/Rig"}}],
      "children": [{"name": "Rig", "components": [{"type": "Animator"}]}]})");
  // EnemyAI is the second component here, so the fault's pointer ends in /components/1: it marks
  // the soldier that lacks the agent.
  Write("templates/NoAgent.json", R"({"name": "NoAgent", "components": [{"type": "Animator"}, {"type": "EnemyAI"}]})");
  // The soldier sits on a child, which shows that the rule walks down the tree. The message names
  // the child 'Body', and the pointer runs through /children/0.
  Write("templates/NoAnimator.json", R"({"name": "NoAnimator", "children": [
      {"name": "Body", "components": [{"type": "NavMeshAgent"}, {"type": "EnemyAI"}]}]})");
  const std::string switchedOff = "; the soldier would be switched off at its start";
  EXPECT_EQ(
      Validate(),
      (std::vector<std::string>{
          "templates/NoAgent.json: /components/1: EnemyAI on 'NoAgent' has no NavMeshAgent on its object" + switchedOff,
          "templates/NoAnimator.json: /children/0/components/1: EnemyAI on 'Body' has no Animator (neither its "
          "Animator field nor one on its object)" +
              switchedOff,
      }));
}

// The launcher without a missile is a warning, not an error. Three templates frame the case: Armed
// has launcher and missile, Rifle has no launcher and so needs no missile, and Unarmed has the
// launcher alone.
TEST_F(GameContentRulesTest, ARocketSoldierWithoutItsRocketIsWarned) {
  Write("build.json", R"({"scenes": []})");
  Write("templates/Rocket.json", R"({"name": "Rocket", "tag": "EnemyRocket"})");
  // The missile is nested below shootBehavior, so the rule has to look inside that group rather
  // than among the top fields of EnemyAI.
  Write("templates/Armed.json", R"({"name": "Armed", "components": [{"type": "NavMeshAgent"}, {"type": "Animator"},
      {"type": "EnemyAI", "fields": {"WeaponType": "RocketLauncher",
                                     "shootBehavior": {"MissileFromEnemy": {"template": "Rocket"}}}}]})");
  Write("templates/Rifle.json", R"({"name": "Rifle", "components": [{"type": "NavMeshAgent"}, {"type": "Animator"},
      {"type": "EnemyAI"}]})");
  // MissileFromEnemy is left out altogether. The warning still points at the full path where the
  // field would stand, so the reader knows where to add it.
  Write("templates/Unarmed.json", R"({"name": "Unarmed", "components": [{"type": "NavMeshAgent"},
      {"type": "Animator"}, {"type": "EnemyAI", "fields": {"WeaponType": "RocketLauncher"}}]})");
  EXPECT_EQ(Validate(), std::vector<std::string>{
                            "templates/Unarmed.json: /components/2/fields/shootBehavior/MissileFromEnemy: warning: "
                            "EnemyAI on 'Unarmed' carries a rocket launcher but no MissileFromEnemy: it would shoot "
                            "without launching anything"});
}

// Two modes hold five entries in all. DroneController and TruckController pass although neither
// has a scene file here, so this rule goes by name. Gameplay and Mainmenu are errors, and the
// entry without a levelScene gets a warning.
TEST_F(GameContentRulesTest, LevelEntriesNameAControlTypeSceneAndLeavingItOutIsWarned) {
  Write("build.json", R"({"scenes": ["Gameplay"]})");
  Write("scenes/Gameplay.json", R"({"objects": [{"name": "LevelManager", "components": [{"type": "LevelManager",
      "fields": {"modesLevels": [
        {"levels": [{"levelScene": "DroneController"}, {"levelScene": "Gameplay"}]},
        {"levels": [{}, {"levelScene": "Mainmenu"}, {"levelScene": "TruckController"}]}]}}]}]})");
  // The rest of the pointer is the mode's index, "levels" and the level's index, both counted from
  // 0: 1/levels/0 is the first level of the second mode.
  const std::string at = "scenes/Gameplay.json: /objects/0/components/0/fields/modesLevels/";
  const std::string controlScenes =
      " is not a control-type scene (TankController, ArtilleryController, DroneController or TruckController)";
  // Validate() returns text alone, so the faults are also fetched as objects to read the warning
  // flag.
  const std::vector<engine::ContentError> faults = engine::ValidateContent(dir.Path(), game::GameContentRules());
  EXPECT_EQ(Validate(), (std::vector<std::string>{
                            at + "0/levels/1/levelScene: levelScene Gameplay" + controlScenes,
                            at + "1/levels/0: warning: leaves out levelScene, which then is Splash: the level would "
                                 "add no control-type scene",
                            at + "1/levels/1/levelScene: levelScene Mainmenu" + controlScenes,
                        }));
  // Stops the test if the count is off, because faults[1] below would otherwise read past the end.
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_TRUE(faults[1].warning);
}

// The waves of DroneController create three counted units: two of the first chunk's three records
// count, and the second chunk places one of its two. The tank scene has no waves, so its entry is
// not checked. A kill target that differs is an error either way: the level is won before its waves
// are cleared, or never.
TEST_F(GameContentRulesTest, AWaveLevelsKillTargetDiffersFromItsCountedUnitsIsAnError) {
  Write("build.json", R"({"scenes": ["Gameplay", "DroneController", "TankController"]})");
  // A complete soldier, with agent and animator, so that the unit itself adds no fault to the
  // list.
  Write("templates/Unit.json", R"({"name": "Unit", "components": [{"type": "NavMeshAgent"}, {"type": "Animator"},
      {"type": "EnemyAI"}]})");
  Write("assets/Counted.json", R"({"type": "Enemies", "fields": {"Countable": true}})");
  Write("assets/Free.json", R"({"type": "Enemies", "fields": {"Countable": false}})");
  // Records are matched to positions by index within a chunk. The first chunk counts records 0 and
  // 2, as record 1 is Free. The second chunk has a single position, so its record 1 is not placed:
  // 2 + 1 = 3.
  Write("assets/Waves.json", R"({"type": "LevelData", "fields": {"chunk": [
      {"enemies": [{"asset": "Counted"}, {"asset": "Free"}, {"asset": "Counted"}]},
      {"enemies": [{"asset": "Counted"}, {"asset": "Counted"}]}]}})");
  // P0 serves a record in both chunks, and that is accepted: a position may be used again.
  Write("scenes/DroneController.json", R"({"objects": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"},
      {"name": "Units", "components": [{"type": "EnemyManager", "fields": {"soldierEnemy": {"template": "Unit"}}}]},
      {"name": "Level", "components": [{"type": "LevelController", "fields": {"_LevelData": {"asset": "Waves"},
        "ChunkEnemyPositions": [
          {"EnemyInfos": [{"enemyPosition": "P0"}, {"enemyPosition": "P1"}, {"enemyPosition": "P2"}]},
          {"EnemyInfos": [{"enemyPosition": "P0"}]}]}}]}]})");
  Write("scenes/TankController.json",
        R"({"objects": [{"name": "Level", "components": [{"type": "LevelController"}]}]})");
  // Builds one level entry whose kill target is the length of enemiesPrefabs. The comma goes
  // before every item but the first, so 2 gives two templates with one comma between them and 0
  // gives an empty but valid list.
  auto entry = [](const char* scene, int prefabs) {
    std::string list;
    for (int i = 0; i < prefabs; ++i) list += std::string(i > 0 ? ", " : "") + R"({"template": "Unit"})";
    return std::string(R"({"levelScene": ")") + scene + R"(", "enemiesPrefabs": [)" + list + "]}";
  };
  // The entries have the indexes 0 to 4. Entry 0 lists 3 and matches the waves, and entry 4 is the
  // tank level, so the faults come from entries 1, 2 and 3.
  Write("scenes/Gameplay.json", R"({"objects": [{"name": "LevelManager", "components": [{"type": "LevelManager",
      "fields": {"modesLevels": [{"levels": [)" +
                                    entry("DroneController", 3) + ", " + entry("DroneController", 2) + ", " +
                                    entry("DroneController", 4) + ", " + entry("DroneController", 0) + ", " +
                                    entry("TankController", 1) + "]}]}}]}]}");
  const std::string at = "scenes/Gameplay.json: /objects/0/components/0/fields/modesLevels/0/levels/";
  // 'Level' is the name of the object that carries the LevelController, not the name of a level
  // entry.
  const std::string waves = " enemiesPrefabs, but the waves of DroneController ('Level') hold 3 counted units; ";
  // Shared by the target above the count (4 of 3) and the empty one (0). Only the target of 2,
  // which is below the count but not zero, gets the other ending.
  const std::string never = "the kills never reach the target, so the level cannot be won";
  const std::vector<engine::ContentError> faults = engine::ValidateContent(dir.Path(), game::GameContentRules());
  EXPECT_EQ(Validate(),
            (std::vector<std::string>{
                at + "1/enemiesPrefabs: lists 2" + waves + "the level is won at kill 2, before its waves are cleared",
                at + "2/enemiesPrefabs: lists 4" + waves + never,
                at + "3/enemiesPrefabs: lists 0" + waves + never,
            }));
  for (const engine::ContentError& fault : faults) EXPECT_FALSE(fault.warning) << fault.ToString();
}

// Vehicles count as soldiers do, but only a record whose template the level's EnemyManager holds
// creates a unit, and only a vehicle with a damage receiver can be destroyed. The waves may sit in
// the level's layout scene beside the control-type scene.
TEST_F(GameContentRulesTest, CountedRecordsMustMakeUnitsThatCanDie) {
  Write("build.json", R"({"scenes": ["Gameplay", "DroneController"]})");
  Write("templates/Rifle.json", R"({"name": "Rifle", "components": [{"type": "NavMeshAgent"}, {"type": "Animator"},
      {"type": "EnemyAI"}]})");
  // The control case among the vehicles: its damage receiver names the vehicle it belongs to, so
  // its record, number 1 in the wave, gives no fault.
  Write("templates/Tank.json", R"({"name": "Tank", "components": [{"type": "NavMeshVehicleMovement"},
      {"type": "DroneEnemyDamage", "fields": {"navMeshVehicleMovement": "Tank"}}]})");
  // It moves as a vehicle and so counts as a unit, but it has no DroneEnemyDamage.
  Write("templates/Armour.json", R"({"name": "Armour", "components": [{"type": "NavMeshVehicleMovement"}]})");
  // No components at all, so it is neither soldier nor vehicle, and a record that leads to it
  // makes no unit.
  Write("templates/Crate.json", R"({"name": "Crate"})");
  Write("assets/Rifle.json", R"({"type": "Enemies", "fields": {"Countable": true}})");
  // Countable and friendly at once. The record still makes a unit and is part of the kill target,
  // yet it is reported by itself.
  Write("assets/Friend.json", R"({"type": "Enemies", "fields": {"Countable": true, "isFriendlyAI": true}})");
  Write("assets/Tank.json", R"({"type": "Enemies", "fields": {"soldierType": "Tank", "Countable": true}})");
  Write("assets/Truck.json", R"({"type": "Enemies", "fields": {"soldierType": "Truck", "Countable": true}})");
  Write("assets/Suv.json", R"({"type": "Enemies", "fields": {"soldierType": "SUV", "Countable": true}})");
  Write("assets/Rocket.json",
        R"({"type": "Enemies", "fields": {"EnemySoldierType": "RpgSoldier", "Countable": true}})");
  // The order matters, since the messages number the records from 0: Truck is 2, Suv 3, Rocket 4
  // and Friend 5. The name in brackets comes from the asset, which is why it reads Suv while the
  // soldierType is SUV.
  Write("assets/Waves.json", R"({"type": "LevelData", "fields": {"chunk": [{"enemies": [{"asset": "Rifle"},
      {"asset": "Tank"}, {"asset": "Truck"}, {"asset": "Suv"}, {"asset": "Rocket"}, {"asset": "Friend"}]}]}})");
  // Left empty on purpose of the case: the waves can then be found only by way of the entry's
  // layoutScene.
  Write("scenes/DroneController.json", R"({"objects": []})");
  // Valley is not in build.json's list and is still accepted as a layout, while Nowhere, which has
  // no file, is not. The manager sends Truck records to Armour and SUV records to Crate, and it
  // sets no soldierRpg.
  Write("scenes/Valley.json", R"({"objects": [{"name": "P"},
      {"name": "Units", "components": [{"type": "EnemyManager", "fields": {"soldierEnemy": {"template": "Rifle"},
        "tankEnemy": {"template": "Tank"}, "truckEnemy": {"template": "Armour"}, "suvEnemy": {"template": "Crate"}}}]},
      {"name": "Level", "components": [{"type": "LevelController", "fields": {"_LevelData": {"asset": "Waves"},
        "ChunkEnemyPositions": [{"EnemyInfos": [{"enemyPosition": "P"}, {"enemyPosition": "P"}, {"enemyPosition": "P"},
          {"enemyPosition": "P"}, {"enemyPosition": "P"}, {"enemyPosition": "P"}]}]}}]}]})");
  // Rifle, tank, the undestroyable truck and the friend are units: four.
  Write("scenes/Gameplay.json", R"({"objects": [{"name": "LevelManager", "components": [{"type": "LevelManager",
      "fields": {"modesLevels": [{"levels": [
        {"levelScene": "DroneController", "layoutScene": "Valley", "enemiesPrefabs": [
          {"template": "Rifle"}, {"template": "Tank"}, {"template": "Rifle"}, {"template": "Rifle"}]},
        {"levelScene": "DroneController", "layoutScene": "Nowhere"}]}]}}]}]})");
  const std::string at = "scenes/Gameplay.json: /objects/0/components/0/fields/modesLevels/0/levels/";
  const std::string level = "'Level' chunk 0, enemy ";
  // No line speaks of enemiesPrefabs: entry 0 lists four templates and the waves make four units.
  // Entry 1 names a layout that cannot be loaded, and that is the one fault it gets.
  EXPECT_EQ(Validate(), (std::vector<std::string>{
                            at + "0: " + level + "2 (Truck) is a counted vehicle, but 'Armour' has no " +
                                "DroneEnemyDamage: nothing can destroy it, so its wave would never be cleared",
                            at + "0: " + level + "3 (Suv) is counted but creates no unit ('Crate' is no soldier " +
                                "or vehicle); its wave would never be cleared",
                            at + "0: " + level + "4 (Rocket) is counted but creates no unit (EnemyManager has no " +
                                "soldierRpg template); its wave would never be cleared",
                            at + "0: " + level + "5 (Friend) is a counted friendly: its wave would wait for the " +
                                "player's own side to die",
                            at + "1/layoutScene: layoutScene 'Nowhere' is no scene that loads",
                        }));
}

// A mask holds one bit per layer, and layer 9 is bit 512. Blind's mask 32768 is 1 << 15, which
// leaves that bit out. Seeing gives no mask, so the rule must judge the value the field has by
// default, and that one includes layer 9.
TEST_F(GameContentRulesTest, AMissileWhoseLockSearchSeesItsOwnLayerIsAnError) {
  Write("build.json", R"({"scenes": []})");
  Write("templates/Seeing.json", R"({"name": "Seeing", "layer": 9, "components": [{"type": "rocket"}]})");
  Write("templates/Blind.json",
        R"({"name": "Blind", "layer": 9, "components": [{"type": "rocket", "fields": {"mask": 32768}}]})");
  EXPECT_EQ(Validate(),
            (std::vector<std::string>{
                "templates/Seeing.json: /components/0/fields/mask: rocket on 'Seeing' searches for its lock on "
                "its own layer 9; a missile in flight would hide the enemy it should lock onto",
            }));
}

}  // namespace

// Tank is right in all its parts. Hover breaks two separate rules in one file, and the faults come
// in the order of its components.
TEST_F(GameContentRulesTest, VehiclesNeedAKnownAgentTypeAndTheirDamageReceiverItsVehicle) {
  Write("build.json", R"({"scenes": []})");
  Write("templates/Tank.json", R"({"name": "Tank", "components": [
      {"type": "NavMeshAgent", "fields": {"agentType": "Vehicle"}},
      {"type": "NavMeshVehicleMovement", "fields": {"navMeshAgent": "Tank"}},
      {"type": "DroneEnemyDamage", "fields": {"navMeshVehicleMovement": "Tank"}}]})");
  // An unknown value is reported at the field that holds it, /components/0/fields/agentType. A
  // missing reference has no field to point at, so that fault names the component, /components/1.
  Write("templates/Hover.json", R"({"name": "Hover", "components": [
      {"type": "NavMeshAgent", "fields": {"agentType": "Hovercraft"}}, {"type": "DroneEnemyDamage"}]})");
  EXPECT_EQ(Validate(), (std::vector<std::string>{
                            "templates/Hover.json: /components/0/fields/agentType: agent type 'Hovercraft' is not "
                            "one of the game's (Vehicle); the agent would stay off the mesh",
                            "templates/Hover.json: /components/1: DroneEnemyDamage on 'Hover' names no "
                            "navMeshVehicleMovement; its vehicle would have no health to lose",
                        }));
}

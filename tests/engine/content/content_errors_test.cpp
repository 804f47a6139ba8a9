// Faulty content is refused with the file, the JSON pointer of the fault and what was expected.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/validate_content.h"
#include "tests/engine/content/content_files.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace content_test {
namespace {

// What one reported fault must look like. The file and pointer are compared whole and the message
// by a part of it, so wording around that part may change.
struct ExpectedError {
  std::string file;  // below the content root
  std::string pointer;
  std::string message;  // a part of the message
};

// One row of the table of faults: the files that make the content faulty and the errors that
// validation must report for them.
struct FaultCase {
  std::string name;
  std::map<std::string, std::string> files;  // added to (or replacing) a build.json and an empty scene S
  std::vector<ExpectedError> errors;         // exactly these, in order
};

// GoogleTest uses this to print the parameter of a test; without it, it would fall back to a dump
// of the bytes.
std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }

// A scene S whose single object A has the given components.
std::string SceneWith(const std::string& components) {
  // The text goes into the list as it stands, without escaping. Several components can be passed,
  // separated by commas; the second one is then found at /objects/0/components/1.
  return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
}

// The pointer to the fields of the first component in SceneWith. It must stay above kFaultCases,
// which reads it while being initialised: globals of one source file are initialised in the order
// they are written.
const std::string kFields = "/objects/0/components/0/fields";

// Pointers count from 0, so the short vector, second in its list, is at waypoints/1. An unknown
// key is reported at its own pointer, a missing one at the place where it was expected. Malformed
// JSON has no place inside the document, so its pointer is empty. A fault in a template is listed
// once, in the template's file, and each instance in a scene then adds one error at its own
// template key: two instances of T make three errors. A new row needs a name no other row has,
// since it becomes part of the test's name.
const FaultCase kFaultCases[] = {
    {"WrongType",
     {{"scenes/S.json", SceneWith(R"({"type": "Mover", "fields": {"speed": "fast"}})")}},
     {{"scenes/S.json", kFields + "/speed", "expected a number, got \"fast\""}}},
    {"FractionForAnInteger",
     {{"scenes/S.json", SceneWith(R"({"type": "Health", "fields": {"hitPoints": 2.5}})")}},
     {{"scenes/S.json", kFields + "/hitPoints", "expected an integer, got 2.5"}}},
    {"UnknownEnumName",
     {{"scenes/S.json", SceneWith(R"({"type": "Mover", "fields": {"stance": "Dancing"}})")}},
     {{"scenes/S.json", kFields + "/stance", "expected one of Idle, Patrol, Attack, got \"Dancing\""}}},
    {"ShortVectorInAList",
     {{"scenes/S.json", SceneWith(R"({"type": "Mover", "fields": {"waypoints": [[1, 2, 3], [1, 2]]}})")}},
     {{"scenes/S.json", kFields + "/waypoints/1", "expected a list of 3 numbers [x, y, z], got [1,2]"}}},
    {"UnknownField",
     {{"scenes/S.json", SceneWith(R"({"type": "Mover", "fields": {"sped": 3}})")}},
     {{"scenes/S.json", kFields + "/sped", "unknown field 'sped'"}}},
    {"UnknownFieldInARecordInAList",
     {{"scenes/S.json", SceneWith(R"({"type": "Weapon", "fields": {"modes": [{"count": 1}, {"intervl": 2}]}})")}},
     {{"scenes/S.json", kFields + "/modes/1/intervl", "unknown field 'intervl'"}}},
    {"UnknownObjectSetting",
     {{"scenes/S.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": "red"}]}]})"}},
     {{"scenes/S.json", "/objects/0/children/0/colour", "unknown field 'colour'"}}},
    {"EnabledOnAPlainComponent",
     {{"scenes/S.json", SceneWith(R"({"type": "Marker", "enabled": false})")}},
     {{"scenes/S.json", "/objects/0/components/0/enabled", "unknown field 'enabled'"}}},
    {"UnknownComponent",
     {{"scenes/S.json", SceneWith(R"({"type": "Jetpack", "fields": {}})")}},
     {{"scenes/S.json", "/objects/0/components/0/type", "unknown component type 'Jetpack'"}}},
    {"DanglingReference",
     {{"scenes/S.json", SceneWith(R"({"type": "Mover", "fields": {"target": "A/Nowhere"}})")}},
     {{"scenes/S.json", kFields + "/target", "no object at 'A/Nowhere' in this file"}}},
    {"ReferencedObjectLacksTheComponent",
     {{"scenes/S.json", SceneWith(R"({"type": "Weapon", "fields": {"victim": "A"}})")}},
     {{"scenes/S.json", kFields + "/victim", "'A' has no Health component"}}},
    {"AmbiguousPath",
     {{"scenes/S.json",
       R"({"objects": [{"name": "B"}, {"name": "B"},
           {"name": "A", "components": [{"type": "Mover", "fields": {"target": "B"}}]}]})"}},
     {{"scenes/S.json", "/objects/2/components/0/fields/target",
       "more than one object at 'B' in this file (2 siblings share the name): write 'B[0]' to 'B[1]'"}}},
    {"AmbiguousPathBelowARoot",
     {{"scenes/S.json",
       R"({"objects": [{"name": "A", "children": [{"name": "C", "children": [{"name": "D"}]}, {"name": "C"}],
                        "components": [{"type": "Mover", "fields": {"target": "A/C/D"}}]}]})"}},
     {{"scenes/S.json", kFields + "/target", "more than one object at 'A/C' in this file"}}},
    {"IndexPastTheSiblingsOfThatName",
     {{"scenes/S.json",
       R"({"objects": [{"name": "B"}, {"name": "B"},
           {"name": "A", "components": [{"type": "Mover", "fields": {"target": "B[2]"}}]}]})"}},
     {{"scenes/S.json", "/objects/2/components/0/fields/target", "no object at 'B[2]' in this file"}}},
    {"ReferenceIntoAnotherScene",
     {{"scenes/S.json", SceneWith(R"({"type": "Mover", "fields": {"target": {"scene": "T", "path": "A"}}})")}},
     {{"scenes/S.json", kFields + "/target", "'A' of scene 'T': a file names objects of its own only"}}},
    {"ReferenceOfTheWrongForm",
     {{"scenes/S.json", SceneWith(R"({"type": "Mover", "fields": {"target": 5}})")}},
     {{"scenes/S.json", kFields + "/target",
       "expected an object path like \"Root/Child\", {\"template\": id} or null, got 5"}}},
    {"AssetOfAnotherType",
     {{"assets/Colours.json", R"({"type": "Palette", "fields": {"colours": []}})"},
      {"scenes/S.json", SceneWith(R"({"type": "Spawner", "fields": {"level": {"asset": "Colours"}}})")}},
     {{"scenes/S.json", kFields + "/level", "asset 'Colours' is not a LevelData"}}},
    {"LayerOutOfRange",
     {{"scenes/S.json", R"({"objects": [{"name": "A", "layer": 40}]})"}},
     {{"scenes/S.json", "/objects/0/layer", "expected a layer from 0 to 31, got 40"}}},
    {"MalformedJson",
     {{"scenes/S.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
     {{"scenes/S.json", "", "malformed JSON: parse error at line 2"}}},
    {"NoObjectList",
     {{"scenes/S.json", "{}"}},
     {{"scenes/S.json", "/objects", "expected a list of objects, got null"}}},
    {"MissingTemplate",
     {{"scenes/S.json", R"({"objects": [{"template": "Ghost"}]})"}},
     {{"scenes/S.json", "/objects/0/template", "no template 'Ghost' ("}}},
    {"TemplateIdLeavingTheRoot",
     {{"scenes/S.json", R"({"objects": [{"template": "../../outside"}]})"}},
     {{"scenes/S.json", "/objects/0/template", "uses \"..\" to leave the content root"}}},
    {"AbsoluteTemplateId",
     {{"scenes/S.json", R"({"objects": [{"template": "/etc/hosts"}]})"}},
     {{"scenes/S.json", "/objects/0/template", "is absolute"}}},
    {"BuildOrderNamesAMissingScene",
     {{"build.json", R"({"scenes": ["S", "Missing"]})"}},
     {{"build.json", "/scenes/1", "no scene 'Missing'"}}},
    {"FaultInATemplateIsReportedOnceThere",
     {{"templates/T.json", R"({"name": "T", "components": [{"type": "Health", "fields": {"hitPoints": "x"}}]})"},
      {"scenes/S.json", R"({"objects": [{"template": "T"}, {"template": "T"}]})"}},
     {{"templates/T.json", "/components/0/fields/hitPoints", "expected an integer, got \"x\""},
      {"scenes/S.json", "/objects/0/template", "template 'T' has faults"},
      {"scenes/S.json", "/objects/1/template", "template 'T' has faults"}}},
    {"TemplateInsideATemplate",
     {{"templates/T.json", R"({"name": "T", "children": [{"template": "T"}]})"}},
     {{"templates/T.json", "/children/0/template", "a template cannot hold instances of other templates"}}},
    {"OverrideOfAMissingChild",
     {{"templates/T.json", R"({"name": "T", "children": [{"name": "Arm"}]})"},
      {"scenes/S.json", R"({"objects": [{"template": "T", "overrides": [{"path": "Leg", "active": false}]}]})"}},
     {{"scenes/S.json", "/objects/0/overrides/0/path", "the instance has no object at 'Leg'"}}},
    {"OverrideOfAMissingComponent",
     {{"templates/T.json", R"({"name": "T", "children": [{"name": "Arm"}]})"},
      {"scenes/S.json", R"({"objects": [{"template": "T", "overrides": [{"path": "Arm", "type": "Health"}]}]})"}},
     {{"scenes/S.json", "/objects/0/overrides/0/type", "'Arm' has no Health component"}}},
    {"FaultInAnAsset",
     {{"assets/L.json", R"({"type": "LevelData", "fields": {"title": 3}})"}},
     {{"assets/L.json", "/fields/title", "expected a string, got 3"}}},
    {"UnknownAssetType",
     {{"assets/W.json", R"({"type": "Weather", "fields": {}})"}},
     {{"assets/W.json", "/type", "unknown asset type 'Weather'"}}},
    {"AssetNamingAnObjectPath",
     {{"assets/L.json", R"({"type": "LevelData", "fields": {"enemy": "Enemies/Soldier"}})"}},
     {{"assets/L.json", "/fields/enemy", "an asset can name templates and assets only"}}},
};

// Runs once for each row of kFaultCases, with a temp folder of its own as the content root. The
// component types must be registered before validation, or every type name in the files would be
// unknown.
class ContentFaultTest : public testing::TestWithParam<FaultCase> {
protected:
  ContentFaultTest() { RegisterTypes(); }
  engine::TempDir dir;
};

TEST_P(ContentFaultTest, ValidationReportsExactlyTheFaultWithFileAndPointer) {
  const FaultCase& c = GetParam();
  // The base content has no faults: a build order that names S, and an S with no objects. Errors
  // can therefore come only from what the case adds or replaces.
  std::map<std::string, std::string> files{{"build.json", R"({"scenes": ["S"]})"},
                                           {"scenes/S.json", R"({"objects": []})"}};
  // Assignment through the index replaces a default of the same path, as the case with a new
  // build.json needs; insert would keep the default.
  for (const auto& [path, text] : c.files) files[path] = text;
  for (const auto& [path, text] : files) WriteContent(dir.Path(), path, text);

  const engine::ContentErrors errors = engine::ValidateContent(dir.Path());
  // The count must match exactly, so follow-up errors fail the test too. It stops here on a
  // mismatch, because the loop reads c.errors at the same indexes.
  ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "no errors" : errors.front().ToString());
  for (size_t i = 0; i < errors.size(); ++i) {
    SCOPED_TRACE(errors[i].ToString());
    // Errors carry the path with the content root in front and forward slashes, so the short path
    // of the case is completed the same way.
    EXPECT_EQ(errors[i].file, (dir.Path() / c.errors[i].file).generic_string());
    EXPECT_EQ(errors[i].pointer, c.errors[i].pointer);
    EXPECT_NE(errors[i].message.find(c.errors[i].message), std::string::npos);
  }
}

// The last argument makes the suffix of each test name from the row's name. GoogleTest accepts
// only letters, digits and underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Content, ContentFaultTest, testing::ValuesIn(kFaultCases),
                         [](const auto& param) { return param.param.name; });

TEST(ContentErrorTest, ReadsAsFileThenPointerThenMessage) {
  EXPECT_EQ((engine::ContentError{"content/scenes/Gameplay.json", "/objects/3/components/0/fields/speed",
                                  "expected a number, got \"fast\""})
                .ToString(),
            "content/scenes/Gameplay.json: /objects/3/components/0/fields/speed: expected a number, got \"fast\"");
  // An empty pointer is left out together with its colon, so a fault of the whole file reads as
  // file and message.
  EXPECT_EQ((engine::ContentError{"content/build.json", "", "missing"}).ToString(), "content/build.json: missing");
}

TEST(ContentValidateTest, FixtureContentIsClean) {
  RegisterTypes();
  // The counter is static and keeps its value between tests, so it has to be cleared before
  // validation runs.
  Mover::awakeCount = 0;
  const engine::ContentErrors errors = engine::ValidateContent(FixtureRoot());
  // The streamed front() is reached only when the check fails, which means that the list is not
  // empty.
  EXPECT_TRUE(errors.empty()) << errors.front().ToString();
  EXPECT_EQ(Mover::awakeCount, 0);  // nothing validation makes wakes
}

TEST(ContentValidateTest, EveryFaultOfEveryFileIsReported) {
  RegisterTypes();
  engine::TempDir dir;
  // Three faults in one file: two fields of the first component and the type of the second. With
  // the missing build.json, the bad tag in T and the broken B, that makes six, so validation may
  // not stop at the first fault of a file or at the first faulty file.
  WriteContent(dir.Path(), "scenes/A.json",
               SceneWith(R"({"type": "Mover", "fields": {"speed": "x", "loop": 1}}, {"type": "Nope"})"));
  WriteContent(dir.Path(), "scenes/B.json", "[");
  WriteContent(dir.Path(), "templates/T.json", R"({"name": "T", "tag": 4})");
  const engine::ContentErrors errors = engine::ValidateContent(dir.Path());
  std::vector<std::string> lines;
  // Cuts off the root and the slash after it, leaving lines that do not depend on where the temp
  // folder is.
  for (const auto& e : errors) lines.push_back(e.ToString().substr(dir.Path().generic_string().size() + 1));
  ASSERT_EQ(lines.size(), 6u);
  // The build order comes first, then templates, then scenes. Within A.json, speed is reported
  // before loop, so the order is not alphabetical by key.
  EXPECT_EQ(lines[0], "build.json: missing: it lists the scenes in build order");
  EXPECT_EQ(lines[1], "templates/T.json: /tag: expected a string, got 4");
  EXPECT_EQ(lines[2], "scenes/A.json: " + kFields + "/speed: expected a number, got \"x\"");
  EXPECT_EQ(lines[3], "scenes/A.json: " + kFields + "/loop: expected true or false, got 1");
  EXPECT_EQ(lines[4], "scenes/A.json: /objects/0/components/1/type: unknown component type 'Nope'");
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // rest of the parser's message open. The file holds one character, so the parser runs out of
  // input at column 2.
  EXPECT_EQ(lines[5].rfind("scenes/B.json: malformed JSON: parse error at line 1, column 2", 0), 0u) << lines[5];
}

TEST(ContentValidateTest, AMissingRootIsOneFault) {
  engine::TempDir dir;
  // The folder is never created. The one error stands for the whole root, with no second one about
  // the missing build.json.
  const engine::ContentErrors errors = engine::ValidateContent(dir / "absent");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "is not a content folder");
}

TEST(ContentValidateTest, SymbolicLinksOutOfTheRootAreRefused) {
  RegisterTypes();
  engine::TempDir dir;
  // The root is a folder inside the temp folder, which leaves room beside it for a file that is
  // outside the content but still removed with the test's own files.
  const auto root = dir / "content";
  WriteContent(dir.Path(), "secret/T.json", R"({"name": "Secret"})");
  WriteContent(root, "build.json", R"({"scenes": ["S"]})");
  // The first instance goes through a link that leaves the root, the second through a link that
  // stays within it, so the test also shows that links as such are accepted.
  WriteContent(root, "scenes/S.json", R"({"objects": [{"template": "Linked"}, {"template": "Inside"}]})");
  WriteContent(root, "shared/Inside.json", R"({"name": "Inside"})");
  // Creating a symbolic link does not create its parent folder, and no file is written into
  // templates/ here, so the folder has to be made first.
  std::filesystem::create_directories(root / "templates");
  std::filesystem::create_symlink(dir / "secret/T.json", root / "templates/Linked.json");
  std::filesystem::create_symlink(root / "shared/Inside.json", root / "templates/Inside.json");

  const engine::ContentErrors errors = engine::ValidateContent(root);
  // Both errors come from Linked: one for the link itself and one for the instance that names it.
  // Inside adds none, which is why a third error would be a failure.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].file, (root / "templates/Linked.json").generic_string());
  EXPECT_EQ(errors[0].message, "'templates/Linked.json' leads out of the content root through a symbolic link");
  EXPECT_EQ(errors[1].file, (root / "scenes/S.json").generic_string());
  EXPECT_EQ(errors[1].pointer, "/objects/0/template");
  EXPECT_NE(errors[1].message.find("leads out of the content root"), std::string::npos);
}

// Loads faulty content into a live world, where the log, the events and the remaining objects can
// be checked, which validation alone does not show.
class ContentFaultLoadTest : public testing_support::WorldFixture {
protected:
  ContentFaultLoadTest() { RegisterTypes(); }
  engine::TempDir dir;
};

TEST_F(ContentFaultLoadTest, AFaultySceneIsLoggedLineByLineAndIsNotLoaded) {
  WriteContent(dir.Path(), "build.json", R"({"scenes": ["Base", "S"]})");
  WriteContent(dir.Path(), "scenes/Base.json", R"({"objects": [{"name": "Kept"}]})");
  // The faulty object comes second, after one without faults. If objects stayed in the world as
  // they were read, Good would still be found after the failure.
  WriteContent(dir.Path(), "scenes/S.json",
               R"({"objects": [{"name": "Good", "components": [{"type": "Mover"}]},
                               {"name": "Bad", "components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})");
  engine::ContentLibrary library(dir.Path());
  engine::ContentSceneSource source(library);
  source.Install(world);
  std::vector<std::string> loaded, failed;
  // Both subscriptions are made before the first load, so Base is recorded as loaded as well. The
  // handlers refer to the local lists, so no loads may follow once those are gone.
  world.sceneLoaded.Subscribe([&](engine::Scene& s, engine::LoadSceneMode) { loaded.push_back(s.name); });
  world.sceneLoadFailed.Subscribe([&](std::string_view name) { failed.emplace_back(name); });
  // Base gives the failed loads something to keep or to replace, so the test cannot go on without
  // it.
  ASSERT_TRUE(world.LoadSceneNow("Base"));
  // Cleared after Base is loaded, so that any later count would come from the Mover of a rejected
  // scene.
  Mover::awakeCount = 0;

  // Added or replacing, a rejected scene leaves nothing behind and is never announced as loaded.
  for (engine::LoadSceneMode mode : {engine::LoadSceneMode::Additive, engine::LoadSceneMode::Single}) {
    // Clearing the log makes each pass prove its own messages; otherwise the second would be
    // satisfied by those of the first. Additive has to run first, since the replacing load unloads
    // Base, and Kept with it.
    log.Clear();
    EXPECT_FALSE(world.LoadSceneNow("S", mode));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             (dir.Path() / "scenes/S.json").generic_string() +
                                 ": /objects/1/components/0/fields/speed: expected a number, got \"fast\""));
    // The world adds this summary after the line for the fault, so the log names both the place of
    // the fault and the scene that failed.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene 'S' couldn't be loaded: its content has faults"));
    EXPECT_EQ(world.GetSceneByName("S"), nullptr);
    EXPECT_EQ(world.Find("Good"), nullptr);
    EXPECT_EQ(world.Find("Bad"), nullptr);
    EXPECT_EQ(Mover::awakeCount, 0);
    // An added one leaves the active scene as it was; a replacing one has unloaded it first.
    EXPECT_EQ(world.Find("Kept") != nullptr, mode == engine::LoadSceneMode::Additive);
    // The active scene is read only after the additive pass. After the replacing one no scene is
    // loaded, so there would be no name to read.
    if (mode == engine::LoadSceneMode::Additive) {
      EXPECT_EQ(world.GetActiveScene()->name, "Base");
    }
  }
  EXPECT_EQ(loaded, (std::vector<std::string>{"Base"}));
  // Each of the two attempts announces its failure once, in either mode.
  EXPECT_EQ(failed, (std::vector<std::string>{"S", "S"}));
  // Base was unloaded by the replacing load and S never took its place, so the world ends with no
  // scene at all.
  EXPECT_TRUE(world.LoadedScenes().empty());
}

}  // namespace
}  // namespace content_test

// Content loading: a scene of about 300 objects (ten of them soldier-template instances) plus an
// additive scene, from files, beside parsing the same files alone; copying a soldier-like
// template of 20 objects with 5 components each, beside making the same objects and components
// empty; and validating, loading and unloading scenes of 10,000 and 50,000 root objects, whose
// times should grow in step with the number of roots.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/validate_content.h"
#include "engine/core/field_visitor.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::FieldVisitor;
using engine::GameObject;
using engine::Ref;
using engine::Visit;

// Five component kinds standing in for a soldier's parts: hit boxes, colliders, renderers, bone
// followers and tags. Each has a few fields; two hold references within the tree.
struct BodyPart : engine::Behaviour {
  float damageScale = 1.0f;
  int bone = 0;
  Ref<GameObject> owner;
  void VisitFields(FieldVisitor& v) override {
    Visit(v, "damageScale", damageScale);
    Visit(v, "bone", bone);
    Visit(v, "owner", owner);
  }
};
struct BoxShape : engine::Component {
  engine::Vec3 centre{0.0f};
  engine::Vec3 size{1.0f};
  bool trigger = false;
  void VisitFields(FieldVisitor& v) override {
    Visit(v, "centre", centre);
    Visit(v, "size", size);
    Visit(v, "trigger", trigger);
  }
};
struct MeshView : engine::Component {
  std::string mesh;
  engine::Vec4 colour{1.0f};
  bool castShadows = true;
  void VisitFields(FieldVisitor& v) override {
    Visit(v, "mesh", mesh);
    Visit(v, "colour", colour);
    Visit(v, "castShadows", castShadows);
  }
};
struct BoneFollower : engine::Behaviour {
  Ref<BodyPart> parentPart;
  float weight = 1.0f;
  engine::Quat offset = engine::kIdentity;
  void VisitFields(FieldVisitor& v) override {
    Visit(v, "parentPart", parentPart);
    Visit(v, "weight", weight);
    Visit(v, "offset", offset);
  }
};
struct Labels : engine::Behaviour {
  std::string label;
  std::vector<int> values;
  void VisitFields(FieldVisitor& v) override {
    Visit(v, "label", label);
    Visit(v, "values", values);
  }
};

void RegisterTypes() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<BodyPart>();
  registry.Register<BoxShape>();
  registry.Register<MeshView>();
  registry.Register<BoneFollower>();
  registry.Register<Labels>();
}

struct Bone {
  const char* name;
  std::vector<Bone> children;
};

// 20 objects: the root and a skeleton with a rifle in the right hand.
const Bone kSoldier{"Soldier",
                    {{"Hips",
                      {{"Spine",
                        {{"Chest",
                          {{"Neck", {{"Head", {}}}},
                           {"LeftArm", {{"LeftForearm", {{"LeftHand", {}}}}}},
                           {"RightArm", {{"RightForearm", {{"RightHand", {{"Rifle", {{"Muzzle", {}}}}}}}}}}}}}},
                       {"LeftThigh", {{"LeftShin", {{"LeftFoot", {}}}}}},
                       {"RightThigh", {{"RightShin", {{"RightFoot", {}}}}}}}}}};

std::string SoldierObject(const Bone& bone, const std::string& path, const std::string& parentPath, int index) {
  std::string components =
      R"([{"type": "BodyPart", "fields": {"damageScale": 1.5, "bone": )" + std::to_string(index) +
      R"(, "owner": "Soldier"}}, {"type": "BoxShape", "fields": {"centre": [0, 0.1, 0], "size": [0.2, 0.3, 0.2]}},)"
      R"( {"type": "MeshView", "fields": {"mesh": ")" +
      std::string(bone.name) +
      R"(", "colour": [0.4, 0.5, 0.3, 1]}}, {"type": "BoneFollower", "fields": {"parentPart": )" +
      (parentPath.empty() ? std::string("null") : "\"" + parentPath + "\"") +
      R"(, "weight": 0.5, "offset": [0, 15, 0]}}, {"type": "Labels", "fields": {"label": "part", "values": [1, 2, 3]}}])";
  std::string children;
  for (const Bone& child : bone.children) {
    children += (children.empty() ? "" : ", ") + SoldierObject(child, path + "/" + child.name, path, ++index);
  }
  return R"({"name": ")" + std::string(bone.name) +
         R"(", "tag": "HitBox", "layer": 15, "transform": {"position": [0, 0.2, 0]},)"
         R"( "components": )" +
         components + R"(, "children": [)" + children + "]}";
}

// A plain object with a renderer and a hit box whose owner is the next block's first cell
// (a forward reference for most of them).
std::string CellObject(int block, int cell, int blocks) {
  const std::string owner = "Block " + std::to_string((block + 1) % blocks) + "/Cell 0";
  return R"({"name": "Cell )" + std::to_string(cell) + R"(", "transform": {"position": [)" + std::to_string(cell) +
         R"(, 0, 0], "rotation": [0, 30, 0]}, "components": [{"type": "MeshView", "fields": {"mesh": "crate"}},)"
         R"( {"type": "BodyPart", "fields": {"bone": )" +
         std::to_string(cell) + R"(, "owner": ")" + owner + R"("}}]})";
}

// build.json, a main scene of 100 objects in 10 blocks and a squad of 10 soldiers (301 objects),
// an additive scene of 51 objects, and the soldier template.
void WriteContent(const std::filesystem::path& root) {
  auto write = [&](const char* relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  };
  write("build.json", R"({"scenes": ["Battle", "Extras"]})");
  write("templates/Soldier.json", SoldierObject(kSoldier, "Soldier", "", 0));

  constexpr int kBlocks = 10;
  std::string objects;
  for (int block = 0; block < kBlocks; ++block) {
    std::string cells;
    for (int cell = 0; cell < 9; ++cell) cells += (cell == 0 ? "" : ", ") + CellObject(block, cell, kBlocks);
    objects += R"({"name": "Block )" + std::to_string(block) + R"(", "children": [)" + cells + "]}, ";
  }
  std::string squad;
  for (int i = 0; i < 10; ++i) {
    squad +=
        std::string(i == 0 ? "" : ", ") + R"({"template": "Soldier", "name": "Soldier )" + std::to_string(i) +
        R"(", "transform": {"position": [)" + std::to_string(i * 2) +
        R"(, 0, 10]}, "overrides": [{"path": "Hips/Spine/Chest/RightArm/RightForearm/RightHand/Rifle", "type": "MeshView",)"
        R"( "fields": {"mesh": "rifle"}}]})";
  }
  write("scenes/Battle.json", R"({"objects": [)" + objects + R"({"name": "Squad", "children": [)" + squad + "]}]}");

  std::string extras;
  for (int i = 0; i < 50; ++i) extras += (i == 0 ? "" : ", ") + CellObject(0, i, 1);
  write("scenes/Extras.json", R"({"objects": [{"name": "Block 0", "children": [)" + extras + "]}]}");
}

int CountTree(const GameObject& object) {
  int n = 1;
  for (const engine::Transform* child : object.transform().Children()) n += CountTree(child->Owner());
  return n;
}

class ContentBench {
public:
  ContentBench() {
    RegisterTypes();
    engine::PreferenceStore::SetCurrent(&prefs);
    WriteContent(dir.Path());
  }
  ~ContentBench() { engine::PreferenceStore::SetCurrent(nullptr); }
  const std::filesystem::path& Root() const { return dir.Path(); }
  // The first error logged, or empty: a faulty file would still be counted, as destroyed objects.
  std::string FirstError() const {
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Error) return line.text;
    }
    return {};
  }

private:
  engine::LogCapture log;
  engine::MemoryPreferenceStore prefs;
  engine::TempDir dir;
};

// Reads and builds both scenes (and the template, once per world) into a fresh world.
void BM_LoadSceneAndAdditiveFromFiles(benchmark::State& state) {
  ContentBench bench;
  int objects = 0;
  for (auto _ : state) {
    auto world = std::make_unique<engine::World>();
    engine::ContentLibrary library(bench.Root());
    engine::ContentSceneSource source(library);
    source.Install(*world);
    world->LoadSceneNow("Battle");
    world->LoadSceneNow("Extras", engine::LoadSceneMode::Additive);
    state.PauseTiming();
    objects = 0;
    for (engine::Scene* scene : world->LoadedScenes()) {
      for (GameObject* root : scene->RootObjects()) objects += CountTree(*root);
    }
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
  if (std::string error = bench.FirstError(); !error.empty()) {
    state.SkipWithError(error.c_str());
  } else if (objects != 352) {
    state.SkipWithError("the scenes did not load whole");
  }
}
BENCHMARK(BM_LoadSceneAndAdditiveFromFiles)->Unit(benchmark::kMillisecond);

// Baseline: only reading and parsing the same three files.
void BM_ParseTheSameFilesOnly(benchmark::State& state) {
  ContentBench bench;
  for (auto _ : state) {
    for (const char* file : {"scenes/Battle.json", "scenes/Extras.json", "templates/Soldier.json"}) {
      std::ifstream in(bench.Root() / file);
      benchmark::DoNotOptimize(nlohmann::ordered_json::parse(in));
    }
  }
}
BENCHMARK(BM_ParseTheSameFilesOnly)->Unit(benchmark::kMillisecond);

// Copies made between two clean-ups; the clean-up (destroy and a frame) is not timed.
constexpr int kBatch = 200;

// Times `make` once per iteration; every kBatch copies, destroys them untimed.
void TimeCopies(benchmark::State& state, const std::function<GameObject&(engine::World&, const GameObject&)>& make) {
  ContentBench bench;
  engine::World world;
  engine::ContentLibrary library(bench.Root());
  engine::ContentErrors errors;
  GameObject* soldier = library.LoadTemplate("Soldier", world, errors).value;
  if (soldier == nullptr) {
    state.SkipWithError("the soldier template did not load");
    return;
  }
  std::vector<GameObject*> copies;
  copies.reserve(kBatch);
  for (auto _ : state) {
    copies.push_back(&make(world, *soldier));
    if (copies.size() == kBatch) {
      state.PauseTiming();
      for (GameObject* copy : copies) world.Destroy(*copy);
      world.Frame(0.0);
      copies.clear();
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = CountTree(*soldier);
  state.counters["components"] = 5 * CountTree(*soldier);
}

void BM_InstantiateSoldierTemplate(benchmark::State& state) {
  TimeCopies(state, [](engine::World& world, const GameObject& soldier) -> GameObject& {
    return world.Instantiate(soldier, engine::Vec3(1, 0, 2), engine::kIdentity);
  });
}
BENCHMARK(BM_InstantiateSoldierTemplate)->Unit(benchmark::kMicrosecond);

// Baseline: the same objects and components, made empty (no field copies, no reference remap).
GameObject& MakeEmptyTree(engine::World& world, const GameObject& from, engine::Transform* parent) {
  GameObject& to = parent != nullptr ? parent->Owner().CreateChild(from.name) : world.CreateObject(from.name);
  for (const auto& c : from.Components()) to.Attach(c->Type().create(), c->Type());
  for (const engine::Transform* child : from.transform().Children())
    MakeEmptyTree(world, child->Owner(), &to.transform());
  return to;
}

void BM_MakeTheSameObjectsEmpty(benchmark::State& state) {
  TimeCopies(state, [](engine::World& world, const GameObject& soldier) -> GameObject& {
    world.BeginBuild();
    GameObject& root = MakeEmptyTree(world, soldier, nullptr);
    world.EndBuild();
    return root;
  });
}
BENCHMARK(BM_MakeTheSameObjectsEmpty)->Unit(benchmark::kMicrosecond);

// A content root whose one scene holds `count` plain root objects.
void WriteManyRoots(const std::filesystem::path& root, int count) {
  std::filesystem::create_directories(root / "scenes");
  std::ofstream(root / "build.json") << R"({"scenes": ["Crowd"]})";
  std::string objects;
  for (int i = 0; i < count; ++i)
    objects += std::string(i == 0 ? "" : ", ") + R"({"name": "Object )" + std::to_string(i) + "\"}";
  std::ofstream(root / "scenes" / "Crowd.json") << R"({"objects": [)" + objects + "]}";
}

void BM_ValidateSceneOfManyRoots(benchmark::State& state) {
  engine::LogCapture log;
  engine::TempDir dir;
  WriteManyRoots(dir.Path(), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!engine::ValidateContent(dir.Path()).empty()) state.SkipWithError("the scene has faults");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValidateSceneOfManyRoots)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond)->Complexity();

// Loads the scene into a fresh world and tears the world down (which unloads it).
void BM_LoadAndUnloadSceneOfManyRoots(benchmark::State& state) {
  ContentBench bench;
  engine::TempDir dir;
  WriteManyRoots(dir.Path(), static_cast<int>(state.range(0)));
  size_t roots = 0;
  for (auto _ : state) {
    auto world = std::make_unique<engine::World>();
    engine::ContentLibrary library(dir.Path());
    engine::ContentSceneSource source(library);
    source.Install(*world);
    world->LoadSceneNow("Crowd");
    roots = world->GetActiveScene()->RootObjects().size();
    world.reset();
  }
  if (roots != static_cast<size_t>(state.range(0))) state.SkipWithError("the scene did not load whole");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadAndUnloadSceneOfManyRoots)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();

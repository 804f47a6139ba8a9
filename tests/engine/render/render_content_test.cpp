// Render models come from content: a material asset with its properties, named by the renderers
// of a template, which share it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

// The documents below are tied together by file name without extension: both templates point at
// this one as "Thermal", and the Soldier template points at "Figure". Renaming a file in the
// fixture therefore means changing the JSON that names it.
constexpr std::string_view kThermal = R"({
  "type": "Material",
  "fields": {
    "shader": "Universal/Lit",
    "textures": [{"name": "_BaseMap", "value": "CrateThermal"}],
    "floats": [{"name": "_Smoothness", "value": 0.2}],
    "colors": [{"name": "_BaseColor", "value": [1, 0.5, 0, 1]}]
  }
})";

// The mesh is a bare string because it names a built-in primitive, while the material is an object
// with an "asset" key because it has to be looked up as another file.
constexpr std::string_view kCrate = R"({
  "name": "Crate",
  "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "material": {"asset": "Thermal"}}},
    {"type": "ParticleSystem", "fields": {"startSize": 3, "emissionRate": 40, "looping": false}}
  ]
})";

// The swingFull of 0.5 is accepted because it is above 0; the last test shows that 0 itself is
// refused.
constexpr std::string_view kFigure = R"({
  "type": "Model",
  "fields": {
    "parts": [{"bone": "Head", "mesh": "Sphere", "position": [0, 0.1, 0], "scale": [0.2, 0.25, 0.2],
               "color": [0.8, 0.6, 0.5, 1]}],
    "poses": [{"state": "Walk", "swingParameter": "Blend", "swingFull": 0.5,
               "bones": [{"bone": "LeftLeg", "swing": [30, 0, 0], "phase": 0.5}]}]
  }
})";

// The rootBone path starts with the template's own root, "Soldier", and not with the renderer's
// object "Body", which is a sibling of "Hips".
constexpr std::string_view kSoldier = R"({
  "name": "Soldier",
  "children": [
    {"name": "Hips", "children": [{"name": "Head"}]},
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {
      "mesh": {"asset": "Figure"}, "rootBone": "Soldier/Hips", "material": {"asset": "Thermal"}}}]}
  ]
})";

class RenderContentTest : public testing_support::WorldFixture {
protected:
  RenderContentTest() : library(content.Path()) {
    // Registered before any test body loads content, since the JSON names its types as plain
    // strings. GoogleTest builds a new fixture for each test, so this runs again on the same
    // global registries every time.
    engine::RegisterRenderTypes(engine::TypeRegistry::Global(), engine::AssetTypeRegistry::Global());
    std::filesystem::create_directories(content / "assets");
    std::filesystem::create_directories(content / "templates");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before a test loads it.
    std::ofstream(content / "assets/Thermal.json") << kThermal;
    std::ofstream(content / "templates/Crate.json") << kCrate;
    std::ofstream(content / "assets/Figure.json") << kFigure;
    std::ofstream(content / "templates/Soldier.json") << kSoldier;
  }

  // Must stay declared above the library: members are initialised in this order, and the library's
  // initialiser uses this directory's path. Destruction runs in reverse, so the directory also
  // outlives the library.
  engine::TempDir content;
  engine::ContentLibrary library;
};

TEST_F(RenderContentTest, ATemplatesRendererNamesAMaterialAsset) {
  engine::ContentErrors errors;
  engine::GameObject* crate = library.LoadTemplate("Crate", world, errors).value;
  // Listed before the null check below, which ends the test, so a failed load still shows its
  // reasons.
  for (const auto& e : errors) ADD_FAILURE() << e.message;
  ASSERT_NE(crate, nullptr);
  auto* renderer = crate->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, engine::PrimitiveMesh::Cylinder);
  engine::Material* material = renderer->material.Get();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader, "Universal/Lit");
  EXPECT_EQ(material->GetTexture("_BaseMap"), "CrateThermal");
  EXPECT_FLOAT_EQ(material->GetFloat("_Smoothness"), 0.2f);
  EXPECT_EQ(material->GetColor("_BaseColor"), engine::Vec4(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(crate->GetComponent<engine::ParticleSystem>()->startSize, 3.0f);

  // Pointer equality, not equal properties, proves that the copy shares the material instead of
  // getting its own.
  engine::GameObject& copy = world.Instantiate(*crate);
  EXPECT_EQ(copy.GetComponent<engine::MeshRenderer>()->material.Get(), material);
}

TEST_F(RenderContentTest, ASkinnedRendererNamesAModelAndItsRootBone) {
  engine::ContentErrors errors;
  engine::GameObject* soldier = library.LoadTemplate("Soldier", world, errors).value;
  for (const auto& e : errors) ADD_FAILURE() << e.message;
  ASSERT_NE(soldier, nullptr);
  // The checks run on a copy because rootBone points inside the hierarchy: it has to lead to the
  // copy's own "Hips", not to the one in the loaded original.
  engine::GameObject& copy = world.Instantiate(*soldier);
  auto* renderer = copy.GetComponentInChildren<engine::SkinnedMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->rootBone.Get(), &copy.transform().Find("Hips")->Owner());
  const engine::Model* model = renderer->mesh.Get();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->parts.size(), 1u);
  EXPECT_EQ(model->parts[0].bone, "Head");
  EXPECT_EQ(model->parts[0].mesh, engine::PrimitiveMesh::Sphere);
  const engine::ModelPose* walk = model->PoseFor("Walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->swingParameter, "Blend");
  EXPECT_FLOAT_EQ(walk->bones[0].phase, 0.5f);
  // A state without a pose gives null, so callers must check before using the result.
  EXPECT_EQ(model->PoseFor("Run"), nullptr);
}

TEST_F(RenderContentTest, AModelWhoseSwingIsNeverWholeIsRefused) {
  std::ofstream(content / "assets/Broken.json")
      << R"({"type": "Model", "fields": {"poses": [{"state": "Walk", "swingFull": 0}]}})";
  engine::ContentErrors errors;
  EXPECT_EQ(library.LoadAsset("Broken", world, errors).value, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The error path includes the index of the list element, here 0 for the first pose. Changing the
  // path format or the wording of the message breaks this check.
  EXPECT_NE(errors[0].ToString().find("/fields/poses/0/swingFull: expected a parameter value above 0"),
            std::string::npos)
      << errors[0].ToString();
}

}  // namespace

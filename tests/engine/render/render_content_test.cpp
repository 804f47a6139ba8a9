// Render models come from content: a material asset with its properties, named by the renderers
// of a template, which share it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/content_library.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

constexpr std::string_view kThermal = R"({
  "type": "Material",
  "fields": {
    "shader": "Universal/Lit",
    "textures": [{"name": "_BaseMap", "value": "CrateThermal"}],
    "floats": [{"name": "_Smoothness", "value": 0.2}],
    "colors": [{"name": "_BaseColor", "value": [1, 0.5, 0, 1]}]
  }
})";

constexpr std::string_view kCrate = R"({
  "name": "Crate",
  "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "material": {"asset": "Thermal"}}},
    {"type": "ParticleSystem", "fields": {"startSize": 3, "emissionRate": 40, "looping": false}}
  ]
})";

class RenderContentTest : public testing_support::WorldFixture {
protected:
  RenderContentTest() : library(content.Path()) {
    engine::RegisterRenderTypes(engine::TypeRegistry::Global(), engine::AssetTypeRegistry::Global());
    std::filesystem::create_directories(content / "assets");
    std::filesystem::create_directories(content / "templates");
    std::ofstream(content / "assets/Thermal.json") << kThermal;
    std::ofstream(content / "templates/Crate.json") << kCrate;
  }

  engine::TempDir content;
  engine::ContentLibrary library;
};

TEST_F(RenderContentTest, ATemplatesRendererNamesAMaterialAsset) {
  engine::ContentErrors errors;
  engine::GameObject* crate = library.LoadTemplate("Crate", world, errors).value;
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

  engine::GameObject& copy = world.Instantiate(*crate);
  EXPECT_EQ(copy.GetComponent<engine::MeshRenderer>()->material.Get(), material);
}

}  // namespace

// The renderer draws the render model: primitives land where an orthographic or perspective
// camera puts them, a material's colour shows, many identical boxes draw in one batch and all
// show, the thermal view changes the picture (black-hot inverts it), and a render scale below 1
// still fills the window.
#include "app/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/render/world_frame.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/volume.h"
#include "tests/render/gl_test_context.h"

namespace {

using engine::Vec3;
using engine::Vec4;

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

class GlRendererTest : public GlTestContext {
protected:
  void SetUp() override {
    GlTestContext::SetUp();
    if (IsSkipped()) return;
    auto created = render::GlRenderer::Create({});
    ASSERT_TRUE(created.Ok()) << created.status.detail;
    renderer = std::move(*created.value);
  }
  void TearDown() override {
    renderer.reset();
    GlTestContext::TearDown();
  }

  // Looks straight down from 20 m: screen right is +x, screen up is +z; 10 m of ground across.
  engine::Camera& TopCamera(bool orthographic = true) {
    engine::GameObject& object = world.CreateObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetLocalPosition(Vec3(0, 20, 0));
    object.transform().SetLocalRotation(engine::Euler(Vec3(90, 0, 0)));
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographic = orthographic;
    camera.orthographicSize = 5;
    camera.fieldOfView = 28.0f;  // about 10 m across at 20 m
    return camera;
  }

  engine::Material& Flat(Vec4 colour, std::string_view shader = render::kUnlitShader) {
    auto& material = materials.emplace_back(std::make_unique<engine::Material>());
    material->shader = shader;
    material->SetColor("_Color", colour);
    return *material;
  }

  engine::GameObject& Box(Vec3 position, engine::Material& material, Vec3 scale = Vec3(1)) {
    engine::GameObject& object = world.CreateObject("Box");
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>().material = &material;
    return object;
  }

  // The ground: a plane of 10 m under everything, cool unless a material says otherwise.
  void Ground(engine::Material& material) {
    engine::GameObject& object = world.CreateObject("Ground");
    auto& plane = object.AddComponent<engine::MeshRenderer>();
    plane.mesh = engine::PrimitiveMesh::Plane;
    plane.material = &material;
  }

  void Draw(glm::ivec2 drawable = size) {
    renderer->Draw(world, drawable);
    pixels = ReadPixels();
  }

  // The pixel at window x, y counted from the bottom left.
  Rgb At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * size.x + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Where a ground point shows through TopCamera.
  static glm::ivec2 Pixel(float x, float z) {
    return {static_cast<int>(size.x * (0.5f + x / 10.0f)), static_cast<int>(size.y * (0.5f + z / 10.0f))};
  }
  Rgb AtGround(float x, float z) const {
    const glm::ivec2 p = Pixel(x, z);
    return At(p.x, p.y);
  }

  engine::World world;
  std::vector<std::unique_ptr<engine::Material>> materials;
  std::unique_ptr<render::GlRenderer> renderer;
  std::vector<std::uint8_t> pixels;
};

bool IsRed(Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; }

TEST_F(GlRendererTest, PrimitivesShowWhereAnOrthographicCameraSeesThem) {
  TopCamera();
  engine::Material& red = Flat(Vec4(1, 0, 0, 1));
  struct Case {
    engine::PrimitiveMesh mesh;
    Vec3 position;
  };
  const Case cases[] = {
      {engine::PrimitiveMesh::Box, {2.5f, 0, 0}},     {engine::PrimitiveMesh::Sphere, {-2.5f, 0, 0}},
      {engine::PrimitiveMesh::Capsule, {0, 0, 2.5f}}, {engine::PrimitiveMesh::Cylinder, {0, 0, -2.5f}},
      {engine::PrimitiveMesh::Cone, {2.5f, 0, 2.5f}}, {engine::PrimitiveMesh::Plane, {-2.5f, 0, -2.5f}}};
  for (const Case& c : cases) {
    engine::GameObject& object = Box(c.position, red, c.mesh == engine::PrimitiveMesh::Plane ? Vec3(0.1f) : Vec3(1));
    object.GetComponent<engine::MeshRenderer>()->mesh = c.mesh;
  }
  Draw();
  for (const Case& c : cases) {
    EXPECT_TRUE(IsRed(AtGround(c.position.x, c.position.z))) << "mesh " << static_cast<int>(c.mesh);
  }
  // Between them and at the edges: the sky's clear colour.
  EXPECT_FALSE(IsRed(AtGround(0, 0)));
  EXPECT_FALSE(IsRed(AtGround(1.2f, 0)));
  EXPECT_FALSE(IsRed(AtGround(4.5f, -4.5f)));
  // A 1 m box spans a tenth of the picture: its edge lies half a metre from its centre.
  EXPECT_TRUE(IsRed(AtGround(2.1f, 0)));
  EXPECT_FALSE(IsRed(AtGround(1.9f, 0)));
}

TEST_F(GlRendererTest, ACameraDrawsOnlyOnItsRectangleOfTheWindow) {
  engine::Camera& camera = TopCamera();
  camera.rect = Vec4(0.5f, 0, 0.5f, 1);  // the right half: 10 m of ground up, 5 m across
  Box(Vec3(0), Flat(Vec4(1, 0, 0, 1)));
  Box(Vec3(-4, 0, 0), Flat(Vec4(1, 0, 0, 1)));  // beyond its left edge
  Draw();
  EXPECT_TRUE(IsRed(At(192, 128)));
  EXPECT_FALSE(IsRed(At(64, 128)));
  EXPECT_FALSE(IsRed(At(129, 128)));
}

TEST_F(GlRendererTest, APerspectiveCameraShrinksWhatIsFarther) {
  TopCamera(/*orthographic=*/false);
  engine::Material& red = Flat(Vec4(1, 0, 0, 1));
  // On the ground 2 m off the middle: at 20 m away it shows about 2 m out in ground units.
  Box(Vec3(2, 0, 0), red);
  // Halfway up, 2 m off the middle shows twice as far out.
  Box(Vec3(-2, 10, 0), red, Vec3(0.5f));
  Draw();
  EXPECT_TRUE(IsRed(AtGround(2, 0)));
  EXPECT_TRUE(IsRed(AtGround(-4, 0)));
  EXPECT_FALSE(IsRed(AtGround(-2, 0)));
}

TEST_F(GlRendererTest, AMaterialsColourShowsLitByTheSun) {
  TopCamera();
  engine::GameObject& sun = world.CreateObject("Sun");
  sun.transform().SetLocalRotation(engine::Euler(Vec3(90, 0, 0)));  // straight down
  sun.AddComponent<engine::Light>().color = Vec4(1);
  Box(Vec3(-2, 0, 0), Flat(Vec4(0.1f, 0.8f, 0.2f, 1), render::kLitShader));
  Box(Vec3(2, 0, 0), Flat(Vec4(0.2f, 0.3f, 0.9f, 1), render::kLitShader));
  Draw();
  const Rgb green = AtGround(-2, 0), blue = AtGround(2, 0);
  EXPECT_GT(green.g, green.r + 60);
  EXPECT_GT(green.g, green.b + 60);
  EXPECT_GT(blue.b, blue.r + 60);
  EXPECT_GT(blue.b, blue.g + 40);

  // Turning the sun off leaves only the ambient light: the same box shows darker.
  sun.GetComponent<engine::Light>()->color = Vec4(0, 0, 0, 1);
  Draw();
  EXPECT_LT(AtGround(-2, 0).g, green.g - 40);
}

TEST_F(GlRendererTest, WhatStandsOnTheGroundCastsAShadowAwayFromTheSun) {
  TopCamera();
  engine::GameObject& sun = world.CreateObject("Sun");
  // Down at 45 degrees towards +x: a 2 m tall box throws its shadow 2 m along +x.
  sun.transform().SetLocalRotation(engine::Euler(Vec3(45, 90, 0)));
  sun.AddComponent<engine::Light>();
  Ground(Flat(Vec4(0.5f, 0.5f, 0.5f, 1), render::kLitShader));
  Box(Vec3(0, 1, 0), Flat(Vec4(1, 0, 0, 1)), Vec3(0.5f, 2, 0.5f));
  Draw();
  const Rgb shade = AtGround(1.5f, 0), sunlit = AtGround(-1.5f, 0), beyond = AtGround(3.2f, 0);
  EXPECT_LT(shade.Sum(), sunlit.Sum() - 60);
  EXPECT_NEAR(beyond.Sum(), sunlit.Sum(), 6);

  // Sunk halfway into the ground (the part below stays where it is), and a second box beside it
  // whose shadow overlaps its own: each shadow reaches as far as the part above the ground
  // throws it, and where the two overlap it is no darker than where one falls alone.
  world.Find("Box")->transform().SetLocalPosition(Vec3(0, 0, 0));
  Box(Vec3(0.5f, 1, 0.3f), Flat(Vec4(1, 0, 0, 1)), Vec3(0.5f, 2, 0.5f));
  Draw();
  const Rgb sunkOnly = AtGround(1.1f, -0.15f), secondOnly = AtGround(2.0f, 0.3f), both = AtGround(1.0f, 0.15f);
  EXPECT_LT(sunkOnly.Sum(), sunlit.Sum() - 60);
  EXPECT_NEAR(AtGround(1.4f, -0.15f).Sum(), sunlit.Sum(), 6);  // past the sunk box's shadow
  EXPECT_LT(secondOnly.Sum(), sunlit.Sum() - 60);
  EXPECT_NEAR(both.Sum(), secondOnly.Sum(), 6);
  EXPECT_NEAR(both.Sum(), sunkOnly.Sum(), 6);
}

TEST_F(GlRendererTest, ADecalDarkensTheGroundUnderItsMarkOnly) {
  TopCamera();
  Ground(Flat(Vec4(0.8f, 0.8f, 0.8f, 1)));
  engine::Material& scorch = Flat(Vec4(1), render::kDecalShader);
  scorch.SetTexture("_BaseMap", "procedural/scorch");
  engine::GameObject& mark = world.CreateObject("Scorch");
  mark.transform().SetLocalPosition(Vec3(0, 0.02f, 0));
  mark.transform().SetLocalScale(Vec3(0.4f));  // 4 m across
  auto& plane = mark.AddComponent<engine::MeshRenderer>();
  plane.mesh = engine::PrimitiveMesh::Plane;
  plane.material = &scorch;
  Draw();
  EXPECT_LT(AtGround(0, 0).Sum(), 3 * 60);           // the burnt middle
  EXPECT_GT(AtGround(1.95f, 1.95f).Sum(), 3 * 190);  // its square's corner: no mark
  EXPECT_GT(AtGround(3, 0).Sum(), 3 * 190);          // beyond it
}

TEST_F(GlRendererTest, ManyIdenticalBoxesDrawInOneBatchAndAllShow) {
  TopCamera();
  engine::Material& red = Flat(Vec4(1, 0, 0, 1));
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) Box(Vec3(-4.75f + 0.5f * i, 0, -4.75f + 0.5f * j), red, Vec3(0.3f));
  }
  render::WorldFrame frame;
  render::GatherWorld(world, size, frame);
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].instances.size(), 400u);

  Draw();
  int shown = 0;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) shown += IsRed(AtGround(-4.75f + 0.5f * i, -4.75f + 0.5f * j)) ? 1 : 0;
  }
  EXPECT_EQ(shown, 400);
  EXPECT_FALSE(IsRed(AtGround(-4.5f, -4.5f)));  // the gap between two boxes
}

class ThermalViewTest : public GlRendererTest {
protected:
  void SetUp() override {
    GlRendererTest::SetUp();
    if (IsSkipped()) return;
    TopCamera();
    Ground(Flat(Vec4(0.3f, 0.35f, 0.25f, 1), render::kLitShader));
    Box(Vec3(0, 0, 0), Flat(Vec4(0.3f, 0.35f, 0.25f, 1), render::kThermalShader), Vec3(2));
  }

  void ThermalOn(float weight = 1) {
    engine::GameObject& object = world.CreateObject("Thermal");
    auto& volume = object.AddComponent<engine::Volume>();
    volume.profile = render::kThermalProfile;
    volume.weight = weight;
  }
};

TEST_F(ThermalViewTest, WhiteHotShowsTheHotMaterialBrightOverCoolGroundAndBlackHotInvertsIt) {
  Draw();
  const Rgb plainHot = AtGround(0, 0), plainGround = AtGround(3, 0);
  // Without the view, the hot material is just its colour: the same as the ground.
  EXPECT_NEAR(plainHot.Sum(), plainGround.Sum(), 60);

  ThermalOn();
  Draw();
  const Rgb hot = AtGround(0, 0), ground = AtGround(3, 0);
  EXPECT_GT(hot.Sum(), 3 * 200);
  EXPECT_LT(ground.Sum(), 3 * 130);
  EXPECT_EQ(hot.r, hot.g);  // grey: the palette has no colour
  EXPECT_EQ(hot.g, hot.b);

  renderer->SetOptions({.blackHot = true});
  Draw();
  const Rgb blackHot = AtGround(0, 0), blackGround = AtGround(3, 0);
  EXPECT_LT(blackHot.Sum(), 3 * 50);
  EXPECT_GT(blackGround.Sum(), 3 * 110);
  // The same noise on both palettes, the scan lines and vignette over either: a pixel's two
  // values sum to that shading alone, which is near full brightness this close to the middle.
  for (const int sum : {hot.r + blackHot.r, ground.r + blackGround.r}) {
    EXPECT_GE(sum, 180);
    EXPECT_LE(sum, 256);
  }
}

TEST_F(ThermalViewTest, TheViewFollowsTheVolumeWhileItsObjectIsActive) {
  ThermalOn();
  Draw();
  const Rgb on = AtGround(3, 0);
  world.Find("Thermal")->SetActive(false);
  Draw();
  const Rgb off = AtGround(3, 0);
  EXPECT_NE(on.g, off.g);
  EXPECT_GT(off.g, off.r);  // the ground's own green again
}

TEST_F(GlRendererTest, ARenderScaleOfAHalfStillFillsTheWindow) {
  TopCamera();
  Ground(Flat(Vec4(1, 0, 0, 1)));
  renderer->SetOptions({.renderScale = 0.5f});
  EXPECT_EQ(renderer->WorldSize(size), glm::ivec2(128, 128));
  Draw();
  for (const glm::ivec2 p :
       {glm::ivec2(0, 0), glm::ivec2(255, 255), glm::ivec2(0, 255), glm::ivec2(255, 0), glm::ivec2(128, 128)}) {
    EXPECT_TRUE(IsRed(At(p.x, p.y))) << p.x << ", " << p.y;
  }

  // The thermal view made at the picture's size fills the window as well: grey everywhere.
  auto& volume = world.CreateObject("Thermal").AddComponent<engine::Volume>();
  volume.profile = render::kThermalProfile;
  Draw();
  for (const glm::ivec2 p :
       {glm::ivec2(128, 1), glm::ivec2(1, 128), glm::ivec2(254, 128), glm::ivec2(128, 254), glm::ivec2(128, 128)}) {
    const Rgb c = At(p.x, p.y);
    EXPECT_TRUE(c.r == c.g && c.g == c.b && c.r > 20) << p.x << ", " << p.y << ": " << c.r << " " << c.g << " " << c.b;
  }
}

TEST_F(GlRendererTest, AMinimisedWindowOfNoPixelsDrawsWithoutAnError) {
  TopCamera();
  Box(Vec3(0), Flat(Vec4(1, 0, 0, 1)));
  world.CreateObject("Thermal").AddComponent<engine::Volume>().profile = render::kThermalProfile;
  for (const float scale : {1.0f, 0.5f}) {
    renderer->SetOptions({.renderScale = scale});
    renderer->Draw(world, glm::ivec2(0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "render scale " << scale;
  }
  Draw();  // and the next frame at full size is whole again: the box in the thermal view's grey
  const Rgb box = At(128, 128);
  EXPECT_TRUE(box.r == box.g && box.g == box.b && box.r > 40) << box.r << " " << box.g << " " << box.b;
}

TEST_F(GlRendererTest, WithoutAMainCameraTheWindowShowsTheClearColour) {
  Box(Vec3(0), Flat(Vec4(1, 0, 0, 1)));
  Draw();
  EXPECT_FALSE(IsRed(At(128, 128)));
}

}  // namespace

// Gathering a frame from the render model, without a context: what the camera cannot see is
// left out, models follow their bones and the pose of the animator's state, particles follow
// their system's clock, lines and trails become ribbons, and the thermal view takes the weight
// of its volume.
#include "app/render/world_frame.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/volume.h"
#include "tests/support/math_checks.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::Vec3;
using testing_support::Near;

constexpr glm::ivec2 kSize{200, 100};

class WorldFrameTest : public testing_support::WorldFixture {
protected:
  WorldFrameTest() {
    engine::GameObject& object = world.CreateObject("Camera");
    object.SetTag("MainCamera");
    object.transform().SetLocalPosition(Vec3(0, 20, 0));
    object.transform().SetLocalRotation(engine::Euler(Vec3(90, 0, 0)));
    camera = &object.AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;  // 20 m across, 10 m up and down the screen
  }

  const render::WorldFrame& Gather() {
    render::GatherWorld(world, kSize, frame);
    return frame;
  }
  std::vector<Vec3> Positions() {
    std::vector<Vec3> out;
    for (const render::Batch& batch : Gather().batches) {
      for (const render::InstanceData& instance : batch.instances) out.emplace_back(instance.model[3]);
    }
    return out;
  }

  engine::Camera* camera = nullptr;
  render::WorldFrame frame;
};

TEST_F(WorldFrameTest, OnlyWhatTheCameraMaySeeIsGathered) {
  for (const Vec3 at : {Vec3(0, 0, 0), Vec3(9.8f, 0, 0), Vec3(12, 0, 0), Vec3(0, 0, 7), Vec3(0, 30, 0)}) {
    engine::GameObject& box = world.CreateObject("Box");
    box.transform().SetLocalPosition(at);
    box.AddComponent<engine::MeshRenderer>();
  }
  // In view: the middle and the edge box (its half metre reaches in); out: beyond the sides,
  // beyond the top and above the camera.
  EXPECT_EQ(Positions(), (std::vector<Vec3>{{0, 0, 0}, {9.8f, 0, 0}}));
}

TEST_F(WorldFrameTest, AnInactiveObjectOrDisabledRendererDrawsNothingAndSameMeshesShareABatch) {
  engine::GameObject& a = world.CreateObject("A");
  a.AddComponent<engine::MeshRenderer>();
  engine::GameObject& b = world.CreateObject("B");
  b.AddComponent<engine::MeshRenderer>();
  world.CreateObject("C").AddComponent<engine::MeshRenderer>().mesh = engine::PrimitiveMesh::Sphere;
  EXPECT_EQ(Gather().batches.size(), 2u);
  EXPECT_EQ(frame.InstanceCount(), 3u);

  a.SetActive(false);
  b.GetComponent<engine::MeshRenderer>()->enabled(false);
  EXPECT_EQ(Gather().InstanceCount(), 1u);
}

TEST_F(WorldFrameTest, AFillBarIsCutFromTheLeftToItsFillAmountAndTurnsRedAsItEmpties) {
  engine::Material bar;
  bar.shader = std::string(render::kSpriteFillShader);
  engine::GameObject& object = world.CreateObject("HealthBar");
  object.transform().SetLocalScale(Vec3(2, 1, 1));
  object.AddComponent<engine::MeshRenderer>().material = &bar;

  bar.SetFloat("_FillAmount", 1.0f);
  ASSERT_EQ(Gather().InstanceCount(), 1u);
  const render::Batch& full = frame.batches.front();
  EXPECT_EQ(full.surface, render::Surface::Unlit);
  EXPECT_TRUE(Near(Vec3(full.instances.front().model[0]), Vec3(2, 0, 0)));
  EXPECT_GT(full.instances.front().color.y, full.instances.front().color.x);

  // A quarter left: the left quarter of the 2 m bar, so 0.5 m wide about x = -0.75, and red.
  bar.SetFloat("_FillAmount", 0.25f);
  Gather();
  const render::InstanceData& quarter = frame.batches.front().instances.front();
  EXPECT_TRUE(Near(Vec3(quarter.model[0]), Vec3(0.5f, 0, 0)));
  EXPECT_TRUE(Near(Vec3(quarter.model[3]), Vec3(-0.75f, 0, 0)));
  EXPECT_GT(quarter.color.x, quarter.color.y);

  bar.SetFloat("_FillAmount", 0.0f);
  EXPECT_EQ(Gather().InstanceCount(), 0u);
}

class ModelTest : public WorldFrameTest {
protected:
  ModelTest() {
    // A hip with a leg below it; the model has a box on each, the leg's half a metre down.
    soldier = &world.CreateObject("Soldier");
    soldier->transform().SetLocalPosition(Vec3(2, 0, 0));
    hips = &soldier->CreateChild("Hips");
    hips->transform().SetLocalPosition(Vec3(0, 1, 0));
    hips->CreateChild("Leg").transform().SetLocalPosition(Vec3(0, 0, 0));
    model.parts = {{"Hips", engine::PrimitiveMesh::Box, Vec3(0), engine::kIdentity, Vec3(1), engine::Vec4(1)},
                   {"Leg", engine::PrimitiveMesh::Box, Vec3(0, -0.5f, 0), engine::kIdentity, Vec3(1), engine::Vec4(1)},
                   {"Tail", engine::PrimitiveMesh::Box, Vec3(0), engine::kIdentity, Vec3(1), engine::Vec4(1)}};
    auto& renderer = soldier->CreateChild("Body").AddComponent<engine::SkinnedMeshRenderer>();
    renderer.mesh = &model;
    renderer.rootBone = hips;

    engine::AnimatorState walk{"Walk", 1.0f, true};
    engine::AnimatorState dead{"Dead", 1.0f, false};
    controller.controller.layers = {{"Base", {walk, dead}}};
    controller.controller.parameters = {{"Speed", engine::AnimatorParameterKind::Float}};
    animator = &soldier->AddComponent<engine::Animator>();
    animator->controller = &controller;
  }

  engine::GameObject* soldier = nullptr;
  engine::GameObject* hips = nullptr;
  engine::Model model;
  engine::AnimatorControllerAsset controller;
  engine::Animator* animator = nullptr;
};

TEST_F(ModelTest, PartsFollowTheirBonesAndAMissingBoneDrawsNothing) {
  EXPECT_EQ(Positions(), (std::vector<Vec3>{{2, 1, 0}, {2, 0.5f, 0}}));
  hips->transform().SetLocalPosition(Vec3(0, 2, 1));
  EXPECT_EQ(Positions(), (std::vector<Vec3>{{2, 2, 1}, {2, 1.5f, 1}}));
}

TEST_F(ModelTest, TheAnimatorsStateChoosesThePoseAndASwingFollowsItsParameter) {
  engine::ModelPose dead{"Dead", "", 1.0f, {{"Hips", engine::Euler(Vec3(-90, 0, 0)), Vec3(0, -0.8f, 0)}}};
  // The leg swings 90 degrees at full speed, a quarter of a loop in (the sine's top).
  engine::ModelPose walk{"Walk", "Speed", 2.0f, {{"Leg", engine::kIdentity, Vec3(0), Vec3(90, 0, 0), 0.25f}}};
  model.poses = {dead, walk};
  animator->Play(engine::Animator::StringToHash("Walk"));
  animator->SetFloat("Speed", 2.0f);
  // Turned +90 degrees about x, what hung down points backwards (-z).
  EXPECT_TRUE(Near(Positions()[1], Vec3(2, 1, -0.5f))) << testing_support::Show(Positions()[1]);
  animator->SetFloat("Speed", 1.0f);  // half the swing: 45 degrees
  EXPECT_TRUE(Near(Positions()[1], Vec3(2, 1 - 0.3536f, -0.3536f))) << testing_support::Show(Positions()[1]);

  // Lying on its back: the hips lowered and turned, the leg out along +z on the ground.
  animator->Play(engine::Animator::StringToHash("Dead"));
  const std::vector<Vec3> lying = Positions();
  EXPECT_TRUE(Near(lying[0], Vec3(2, 0.2f, 0)));
  EXPECT_TRUE(Near(lying[1], Vec3(2, 0.2f, 0.5f))) << testing_support::Show(lying[1]);
}

TEST_F(WorldFrameTest, ParticlesFollowTheirSystemsClockAndStopWithIt) {
  engine::GameObject& object = world.CreateObject("Smoke");
  auto& smoke = object.AddComponent<engine::ParticleSystem>();
  smoke.emissionRate = 10;
  smoke.startLifetime = 1;
  smoke.duration = 1;
  smoke.looping = false;
  StepSeconds(0.5);
  // One particle each tenth of a second since Play, the first at once.
  const size_t early = Gather().alphaParticles.size();
  EXPECT_GE(early, 5u);
  EXPECT_LE(early, 7u);
  for (const render::Particle& p : frame.alphaParticles) {
    EXPECT_GE(p.centreAndSize.y, 0.0f);  // they rise along the object's up
    EXPECT_LT(p.params.z, 1.0f);         // none past its lifetime
  }
  EXPECT_EQ(Gather().alphaParticles, frame.alphaParticles);  // the same frame gives the same particles

  StepSeconds(1.0);  // emission over at 1 s; those of the last half second live on
  EXPECT_GT(Gather().alphaParticles.size(), 0u);
  EXPECT_LT(frame.alphaParticles.size(), early + 2);
  smoke.Stop();
  EXPECT_TRUE(Gather().alphaParticles.empty());
}

TEST_F(WorldFrameTest, ALineBecomesARibbonFacingTheCameraAndATrailRunsFromItsObject) {
  auto& line = world.CreateObject("Tracer").AddComponent<engine::LineRenderer>();
  line.positions = {{-2, 0, 0}, {2, 0, 0}};
  line.startWidth = 0.2f;
  line.endWidth = 0.2f;
  Gather();
  ASSERT_EQ(frame.strips.size(), 6u);  // one segment, two triangles
  for (const render::StripVertex& v : frame.strips) {
    EXPECT_NEAR(v.position.y, 0.0f, 1e-5f);  // flat to a camera looking down
    EXPECT_NEAR(std::abs(v.position.z), 0.1f, 1e-5f);
  }

  line.enabled(false);
  engine::GameObject& missile = world.CreateObject("Missile");
  auto& trail = missile.AddComponent<engine::TrailRenderer>();
  for (float x : {1.0f, 2.0f, 3.0f}) {
    missile.transform().SetLocalPosition(Vec3(x, 0, 0));
    Step();
  }
  missile.transform().SetLocalPosition(Vec3(4, 0, 0));
  EXPECT_EQ(Gather().strips.size(), 6u * trail.Points().size());
  EXPECT_EQ(frame.strips.front().position.x, 4.0f);  // from the object back along the points
}

TEST_F(WorldFrameTest, TheThermalViewTakesTheWeightOfItsVolumeWhileThatIsOn) {
  EXPECT_EQ(Gather().thermal, 0.0f);
  engine::GameObject& object = world.CreateObject("Thermal");
  auto& volume = object.AddComponent<engine::Volume>();
  volume.profile = "SomethingElse";
  EXPECT_EQ(Gather().thermal, 0.0f);
  volume.profile = render::kThermalProfile;
  volume.weight = 0.6f;
  EXPECT_FLOAT_EQ(Gather().thermal, 0.6f);
  volume.isGlobal = false;
  EXPECT_EQ(Gather().thermal, 0.0f);
  volume.isGlobal = true;
  object.SetActive(false);
  EXPECT_EQ(Gather().thermal, 0.0f);
}

}  // namespace

// The render models: shaders found by name, material properties, particle playback, lines and
// trails.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::LogLevel;
using engine::Material;
using engine::ParticleSystem;
using engine::Shader;
using engine::Vec3;
using engine::Vec4;

// The tests take the world, the log and Step from the base fixture and add nothing of their own.
// Those that check time rely on a frame of 0.02 s, so Step(5) moves playback on by 0.1 s; with
// another frame length the expected times and point counts would no longer hold.
class RenderModelsTest : public testing_support::WorldFixture {};

TEST_F(RenderModelsTest, ShaderFindGivesTheNamedShaderOrNoneWithAWarning) {
  EXPECT_FALSE(Shader::Find("Test/Unlisted").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shader::Find: no shader \"Test/Unlisted\""));

  // Registering the same name twice is allowed, and the lookup afterwards still finds it.
  Shader::Register("Test/HealthBar");
  Shader::Register("Test/HealthBar");
  const std::optional<Shader> shader = Shader::Find("Test/HealthBar");
  ASSERT_TRUE(shader.has_value());
  EXPECT_EQ(shader->name(), "Test/HealthBar");
  EXPECT_EQ(Material(*shader).shader, "Test/HealthBar");
}

TEST_F(RenderModelsTest, MaterialPropertiesAreKeptByNameAndKind) {
  Material material;
  EXPECT_EQ(material.GetTexture("_BaseMap"), "");
  // Reading a property that was never set gives a default, 0 for a float and white for a colour,
  // so only HasProperty can tell an unset property from one set to that value.
  EXPECT_FLOAT_EQ(material.GetFloat("_FillAmount"), 0.0f);
  EXPECT_EQ(material.GetColor("_Color"), Vec4(1.0f));
  EXPECT_FALSE(material.HasProperty("_MainTex"));

  material.SetTexture("_BaseMap", "SoldierThermal");
  material.SetTexture("_MainTex", "SoldierThermal");
  material.SetTexture("_BaseMap", "Soldier");  // replaces, does not add
  material.SetFloat("_FillAmount", 0.25f);
  material.SetColor("_Color", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(material.GetTexture("_BaseMap"), "Soldier");
  EXPECT_EQ(material.GetTexture("_MainTex"), "SoldierThermal");
  EXPECT_FLOAT_EQ(material.GetFloat("_FillAmount"), 0.25f);
  EXPECT_EQ(material.GetColor("_Color"), Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(material.HasProperty("_FillAmount"));
  EXPECT_FLOAT_EQ(material.GetFloat("_BaseMap"), 0.0f);  // a texture is not a float

  // Renderers share the material they point at.
  engine::GameObject& a = world.CreateObject("A");
  engine::GameObject& b = world.CreateObject("B");
  a.AddComponent<engine::MeshRenderer>().material = &material;
  b.AddComponent<engine::MeshRenderer>().material = &material;
  // Changed after both renderers were given the material, so seeing the new texture through b
  // shows that it holds no copy.
  material.SetTexture("_BaseMap", "SoldierThermal");
  EXPECT_EQ(b.GetComponent<engine::MeshRenderer>()->material->GetTexture("_BaseMap"), "SoldierThermal");
}

TEST_F(RenderModelsTest, AParticleSystemPlaysOnAwakePausesStopsAndReachesItsChildren) {
  engine::GameObject& object = world.CreateObject("Explosion");
  auto& root = object.AddComponent<ParticleSystem>();
  auto& child = object.CreateChild("Smoke").AddComponent<ParticleSystem>();
  child.playOnAwake = false;
  // A system starts playing as soon as it is added, as the root shows below without a step, so
  // clearing playOnAwake comes too late for this one. The false keeps the stop to this system
  // alone.
  child.Stop(false);
  EXPECT_TRUE(root.isPlaying());
  EXPECT_TRUE(child.isStopped());

  Step(5);
  EXPECT_NEAR(root.time(), 0.1f, 1e-5f);
  root.Pause();
  EXPECT_TRUE(root.isPaused());
  EXPECT_TRUE(child.isStopped());  // only a playing system pauses
  Step(5);
  EXPECT_NEAR(root.time(), 0.1f, 1e-5f);
  // Without an argument Play reaches the children too, so the child starts even though its
  // playOnAwake is off.
  root.Play();
  EXPECT_TRUE(child.isPlaying());
  Step();
  EXPECT_NEAR(root.time(), 0.12f, 1e-5f);  // a paused system goes on where it was
  root.Stop();
  EXPECT_FALSE(root.isPlaying());
  EXPECT_FALSE(child.isPlaying());
  // The false leaves the child stopped, unlike the plain Play above.
  root.Play(false);
  EXPECT_FLOAT_EQ(root.time(), 0.0f);  // a stopped one starts over
  EXPECT_TRUE(child.isStopped());

  // Re-activating a pooled effect plays it again.
  root.Stop();
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(root.isPlaying());
}

TEST_F(RenderModelsTest, AParticleSystemThatDoesNotLoopStopsWhenItsLastParticlesDie) {
  auto& burst = world.CreateObject("Muzzle").AddComponent<ParticleSystem>();
  burst.looping = false;
  burst.duration = 0.1f;
  burst.startLifetime = 0.1f;
  burst.startSize = 15.0f;
  // Emission ends at 0.1 s, but a particle born then lives another 0.1 s, so the system is done at
  // 0.2 s, the tenth frame. After nine frames, 0.18 s, it still plays while its time is held at
  // the duration of 0.1.
  Step(9);
  EXPECT_TRUE(burst.isPlaying());
  EXPECT_FLOAT_EQ(burst.time(), 0.1f);
  Step();
  EXPECT_TRUE(burst.isStopped());
}

TEST_F(RenderModelsTest, LinePointsAreSetByIndexAndAWrongIndexIsLogged) {
  engine::GameObject& tracer = world.CreateObject("Tracer");
  auto& line = tracer.AddComponent<engine::LineRenderer>();
  // The count comes first because SetPosition only fills points that exist. With two points the
  // valid indices are 0 and 1, so index 2 is logged and changes neither the points nor the count.
  line.SetPositionCount(2);
  line.SetPosition(0, Vec3(1.0f));
  line.SetPosition(1, Vec3(2.0f));
  line.SetPosition(2, Vec3(3.0f));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "LineRenderer on 'Tracer': no point 2 of 2"));
  EXPECT_EQ(line.GetPosition(1), Vec3(2.0f));
  EXPECT_EQ(line.positionCount(), 2);
}

TEST_F(RenderModelsTest, ATrailKeepsThePositionsOfItsLastSeconds) {
  engine::GameObject& missile = world.CreateObject("Missile");
  auto& trail = missile.AddComponent<engine::TrailRenderer>();
  trail.time = 0.05f;
  for (int i = 0; i < 5; ++i) {
    missile.transform().SetLocalPosition(Vec3(static_cast<float>(i), 0.0f, 0.0f));
    Step();
  }
  // Frames at 0, 0.02 .. 0.08: the points of 0.04, 0.06 and 0.08 are younger than 0.05 s.
  ASSERT_EQ(trail.Points().size(), 3u);
  // Points run from oldest to newest. At 0.08 s the point of 0.02 is 0.06 s old and gone, so the
  // front is the one laid at 0.04, where x was 2.
  EXPECT_EQ(trail.Points().front().position, Vec3(2.0f, 0.0f, 0.0f));
  // Time reaches 0.12 s: the point of 0.06 is now 0.06 s old and drops out, while that of 0.08 is
  // 0.04 s old and stays.
  Step(2);  // standing still lays no new points
  EXPECT_EQ(trail.Points().size(), 1u);
  // Turning emission off does not clear the trail; the last point still has to age past 0.05 s,
  // which the three steps allow.
  trail.emitting = false;
  Step(3);
  EXPECT_TRUE(trail.Points().empty());
}

TEST_F(RenderModelsTest, TheRenderSettingsAreTheFirstInTheLoadedScenes) {
  EXPECT_EQ(engine::RenderSettings::Current(), nullptr);
  auto& settings = world.CreateObject("Lighting").AddComponent<engine::RenderSettings>();
  // No step is needed: the settings are found as soon as the component is added.
  EXPECT_EQ(engine::RenderSettings::Current(), &settings);
}

}  // namespace

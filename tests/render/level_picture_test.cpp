// The drone level drawn as the window will draw it: a top-down battlefield of many colours with
// its soldiers in it, and the thermal view on and off differ. With KESTREL_PICTURES set to a
// folder the pictures are written there as PNG files, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/render/gl_renderer.h"
#include "app/render/png_file.h"
#include "app/render/world_frame.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/volume.h"
#include "game/player/input_controller.h"
#include "tests/render_support/hidden_gl_window.h"
#include "tests/render_support/level_run.h"

namespace {

constexpr glm::ivec2 kSize{640, 360};

class LevelPictureTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<testing_support::HiddenGlWindow>(kSize);
    if (!window->Ok()) GTEST_SKIP() << window->Error();
    auto created = render::GlRenderer::Create({});
    ASSERT_TRUE(created.Ok()) << created.status.detail;
    renderer = std::move(*created.value);
  }

  std::vector<std::uint8_t> Draw(engine::World& world, const std::string& name) {
    renderer->Draw(world, kSize);
    std::vector<std::uint8_t> pixels = window->ReadPixels();
    if (const char* folder = std::getenv("KESTREL_PICTURES")) {
      const engine::Status written = render::WritePng(std::filesystem::path(folder) / (name + ".png"), kSize, pixels);
      EXPECT_TRUE(written.Ok()) << written.detail;
    }
    return pixels;
  }

  // Colours told apart at 4 bits a channel.
  static size_t Colours(const std::vector<std::uint8_t>& pixels) {
    std::set<int> seen;
    for (size_t k = 0; k + 3 < pixels.size(); k += 4)
      seen.insert((pixels[k] >> 4) << 8 | (pixels[k + 1] >> 4) << 4 | pixels[k + 2] >> 4);
    return seen.size();
  }

  std::unique_ptr<testing_support::HiddenGlWindow> window;
  std::unique_ptr<render::GlRenderer> renderer;
};

// The thermal view's volume, whichever object carries it.
engine::GameObject* ThermalVolume(engine::World& world) {
  std::vector<engine::Volume*> volumes;
  world.FindObjectsOfType(volumes, /*includeInactive=*/true);
  for (engine::Volume* volume : volumes) {
    if (volume->profile == render::kThermalProfile) return &volume->gameObject();
  }
  return nullptr;
}

TEST_F(LevelPictureTest, TheDroneLevelShowsABattlefieldAndItsThermalView) {
  testing_support::LevelRun level(game::Modes::Drone, 0);
  level.Run(1.0);
  // The level starts in the thermal view: grey, grain and all.
  engine::GameObject* thermal = ThermalVolume(level.world());
  ASSERT_NE(thermal, nullptr) << "the drone level has no thermal view volume";
  EXPECT_TRUE(thermal->activeInHierarchy());
  Draw(level.world(), "drone0_start_thermal");

  // After the opening cutscene the first wave is out, its soldiers hot; the drone fires a
  // missile and then its machine gun.
  level.Run(15.0);
  ASSERT_TRUE(level.OpenFire());
  level.Run(0.2);
  const auto hot = Draw(level.world(), "drone0_fight_thermal");
  game::InputController* controls = game::InputController::instance();
  ASSERT_NE(controls, nullptr);
  controls->FlirEffectClicked();  // the thermal view's button: off
  ASSERT_FALSE(thermal->activeInHierarchy());
  const auto fight = Draw(level.world(), "drone0_fight");
  EXPECT_GT(Colours(fight), 40u);
  EXPECT_GT(Colours(fight), Colours(hot));
  controls->FlirEffectClicked();  // on again, now black-hot
  renderer->SetOptions({.blackHot = true});
  const auto blackHot = Draw(level.world(), "drone0_fight_blackhot");
  EXPECT_NE(hot, blackHot);
  controls->FlirEffectClicked();
  renderer->SetOptions({});

  // The drone camera is back in its rig's orthographic view after the opening cutscene; the
  // cutscene's perspective view of the same moment looks different.
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->orthographic);
  camera->orthographic = false;
  const auto perspective = Draw(level.world(), "drone0_perspective");
  EXPECT_GT(Colours(perspective), 40u);
  EXPECT_NE(perspective, fight);
  camera->orthographic = true;

  // Close over a soldier of the first wave: its figure fills a good part of the picture.
  engine::GameObject* soldier = level.world().FindWithTag("Enemy");
  ASSERT_NE(soldier, nullptr);
  const engine::Vec3 at = soldier->transform().Position();
  camera->transform().SetPosition(at + engine::Vec3(0, 6, -6));
  camera->transform().SetRotation(engine::Euler(engine::Vec3(45, 0, 0)));
  camera->orthographic = true;
  camera->orthographicSize = 2.5f;
  const auto close = Draw(level.world(), "drone0_soldier");
  EXPECT_GT(Colours(close), 20u);
}

// The five drone levels in daylight view: each its own ground, sky, sun and time of day, so their
// pictures' average colours lie apart, and the night camp is the darkest of them.
TEST_F(LevelPictureTest, EachDroneLevelHasItsOwnLook) {
  std::vector<glm::vec3> means;
  for (int n = 0; n < 5; ++n) {
    testing_support::LevelRun level(game::Modes::Drone, n);
    level.Run(3.0);  // past the opening fade from black
    engine::GameObject* thermal = ThermalVolume(level.world());
    ASSERT_NE(thermal, nullptr);
    if (thermal->activeInHierarchy()) game::InputController::instance()->FlirEffectClicked();
    const auto pixels = Draw(level.world(), "drone" + std::to_string(n) + "_look");
    glm::dvec3 sum{0.0};
    size_t count = 0;
    for (size_t k = 0; k + 3 < pixels.size(); k += 4, ++count) {
      sum += glm::dvec3(pixels[k], pixels[k + 1], pixels[k + 2]);
    }
    means.emplace_back(sum / static_cast<double>(count));
  }
  for (size_t a = 0; a < means.size(); ++a) {
    for (size_t b = a + 1; b < means.size(); ++b) {
      EXPECT_GT(glm::length(means[a] - means[b]), 6.0f) << "Drone:" << a << " and Drone:" << b << " look alike";
    }
    if (a != 3) {
      EXPECT_LT(glm::length(means[3]), glm::length(means[a])) << "the night is not darker than Drone:" << a;
    }
  }
}

}  // namespace

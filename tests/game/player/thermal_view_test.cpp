// The thermal view's effects: enemies wear the thermal material while it is on and their own when
// it goes off, a toggle swaps chosen materials' textures, and the particle camera's own texture.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/enemies/enemy_materials_controller.h"
#include "game/player/drone_flir_effect.h"
#include "game/player/render_particles_effect.h"
#include "tests/game/player/drone_rig_fixture.h"

namespace {

using game::EnemyMaterialsController;

// Checks the thermal view on the drone rig from three sides: enemies that change material when the
// view is switched, a UI toggle that swaps textures inside materials, and a particle camera that
// renders into a texture of its own. The enemy tests build a soldier or tank, let a frame run so
// that its controller starts, switch the view through the rig's controls and compare what the
// renderers wear.
class ThermalViewTest : public testing_support::DroneRigFixture {
protected:
  // A soldier whose body and helmet have materials of their own; an inactive part is not
  // collected.
  EnemyMaterialsController& MakeSoldier() {
    engine::GameObject& soldier = world.CreateObject("Soldier");
    // The controller is added before the parts exist. That works because it takes up its renderers
    // when it starts, in the next frame, and not when it is added.
    auto& controller = soldier.AddComponent<EnemyMaterialsController>();
    controller.BlackAndWhiteMaterial = &thermal;
    AddPart(soldier, "Body", &camouflage);
    AddPart(soldier, "Helmet", &steel);
    AddPart(soldier, "Holster", &steel).SetActive(false);
    return controller;
  }
  engine::GameObject& AddPart(engine::GameObject& soldier, std::string name, engine::Material* material) {
    engine::GameObject& part = world.CreateObject(std::move(name));
    part.transform().SetParent(&soldier.transform());
    part.AddComponent<engine::SkinnedMeshRenderer>().material = material;
    return part;
  }
  // Passing true includes inactive parts, so the holster is reported as the third entry and a test
  // can see that it was left alone.
  static std::vector<engine::Material*> Worn(const engine::GameObject& soldier) {
    std::vector<engine::SkinnedMeshRenderer*> renderers;
    soldier.GetComponentsInChildren(renderers, true);
    std::vector<engine::Material*> worn;
    for (const engine::SkinnedMeshRenderer* r : renderers) worn.push_back(r->material.Get());
    return worn;
  }

  // Materials are compared by address, so these three objects stand for themselves and need no
  // contents.
  engine::Material thermal;
  engine::Material camouflage;
  engine::Material steel;
};

TEST_F(ThermalViewTest, EnemiesSwapToTheThermalMaterialAndBackTwice) {
  controls->i = 1;  // start with the view off: the automatic press at start turns it off again
  controls->isFlirEffect = true;
  EnemyMaterialsController& soldier = MakeSoldier();
  Frames(1);
  // Body, helmet, holster, in the order in which MakeSoldier() adds them.
  const std::vector<engine::Material*> own{&camouflage, &steel, &steel};
  ASSERT_FALSE(controls->isFlirEffect);
  EXPECT_EQ(Worn(soldier.gameObject()), own);
  // The second round matters: if the swap had recorded the thermal material as a renderer's own,
  // switching off would no longer bring camouflage and steel back.
  for (int round = 0; round < 2; ++round) {
    controls->FlirEffectClicked();
    EXPECT_EQ(Worn(soldier.gameObject()), (std::vector<engine::Material*>{&thermal, &thermal, &steel}))
        << "round " << round;
    controls->FlirEffectClicked();
    EXPECT_EQ(Worn(soldier.gameObject()), own) << "round " << round;
  }
}

TEST_F(ThermalViewTest, ASoldierCreatedWhileTheViewIsOnStartsThermalAndGetsItsOwnBack) {
  Frames(1);
  // Here the automatic press at start is left to switch the view on before the soldier exists.
  ASSERT_TRUE(controls->isFlirEffect);
  EnemyMaterialsController& soldier = MakeSoldier();
  // Before its first frame the soldier still wears its own materials; the frame below starts it
  // and applies the view that is already on.
  EXPECT_EQ(Worn(soldier.gameObject()), (std::vector<engine::Material*>{&camouflage, &steel, &steel}));
  Frames(1);
  EXPECT_EQ(EnemyMaterialsController::instance(), &soldier);
  EXPECT_EQ(Worn(soldier.gameObject()), (std::vector<engine::Material*>{&thermal, &thermal, &steel}));
  // The thermal material went on at the very start, so this passes only if the soldier's own
  // materials were noted before that first swap.
  controls->flirEffectDisabled();
  EXPECT_EQ(Worn(soldier.gameObject()), (std::vector<engine::Material*>{&camouflage, &steel, &steel}));
}

TEST_F(ThermalViewTest, ADisabledEnemyIgnoresTheViewAndAVehicleSkipsAGoneRenderer) {
  Frames(1);
  EnemyMaterialsController& soldier = MakeSoldier();
  engine::GameObject& tank = world.CreateObject("Tank");
  auto& tankController = tank.AddComponent<EnemyMaterialsController>();
  tankController.Enemy = EnemyMaterialsController::EnemyType::Tank;
  tankController.BlackAndWhiteMaterial = &thermal;
  auto& hull = tank.AddComponent<engine::MeshRenderer>();
  hull.material = &steel;
  engine::GameObject& turret = world.CreateObject("Turret");
  turret.transform().SetParent(&tank.transform());
  turret.AddComponent<engine::MeshRenderer>().material = &camouflage;
  controls->FlirEffectClicked();  // off before they start
  Frames(1);
  // The soldier is disabled and the turret destroyed only after both controllers have started, so
  // the tank has already collected a renderer that is now gone.
  soldier.enabled(false);
  world.Destroy(turret);
  Frames(1);
  // Switching on must pass over the disabled soldier and the missing turret, and still reach the
  // hull.
  controls->FlirEffectClicked();
  EXPECT_EQ(Worn(soldier.gameObject()), (std::vector<engine::Material*>{&camouflage, &steel, &steel}));
  EXPECT_EQ(hull.material.Get(), &thermal);
  controls->FlirEffectClicked();
  EXPECT_EQ(hull.material.Get(), &steel);
}

TEST_F(ThermalViewTest, TheToggleSwapsTexturesOfEveryListedMaterialAndLabelsItself) {
  engine::GameObject& toggleObject = world.CreateObject("ThermalToggle");
  auto& toggle = toggleObject.AddComponent<engine::Toggle>();
  engine::GameObject& background = world.CreateObject("Background");
  // The label hangs below the toggle's graphic, and the effect is given only the toggle's object,
  // so it has to find the text through that hierarchy.
  background.transform().SetParent(&toggleObject.transform());
  toggle.graphic = &background.AddComponent<engine::RawImage>();
  engine::GameObject& labelObject = world.CreateObject("Label");
  labelObject.transform().SetParent(&background.transform());
  auto& label = labelObject.AddComponent<engine::Text>();
  label.enabled(false);
  auto& effect = world.CreateObject("Flir").AddComponent<game::DroneFlirEffect>();
  // Each entry holds a material, the texture for on and the texture for off, as the checks below
  // show.
  effect.objects = {{&camouflage, "CamoHeat", "Camo"}, {&steel, "SteelHeat", "Steel"}};

  // The handler is bound by component and method name with the toggle's object as argument, so
  // this test covers the binding as well as the swap.
  engine::UiListener listener;
  listener.target = &effect.gameObject();
  listener.component = "DroneFlirEffect";
  listener.method = "ToggleChange";
  listener.argument = engine::ListenerArgument::Object;
  listener.objectArgument = &toggleObject;
  toggle.onValueChanged = {listener};

  // Sets a known off state without calling the listener, so that SetIsOn(true) is a real change.
  toggle.SetIsOnWithoutNotify(false);
  toggle.SetIsOn(true);
  EXPECT_TRUE(label.enabled());
  EXPECT_EQ(label.text, "Flair");
  EXPECT_EQ(camouflage.GetTexture("_BaseMap"), "CamoHeat");
  EXPECT_EQ(steel.GetTexture("_MainTex"), "SteelHeat");
  toggle.SetIsOn(false);
  EXPECT_EQ(label.text, "Normal");
  // Both texture names are checked on both materials, since a swap that missed one name would
  // leave a heat texture behind.
  for (const auto& [material, texture] : {std::pair{&camouflage, "Camo"}, std::pair{&steel, "Steel"}}) {
    EXPECT_EQ(material->GetTexture("_BaseMap"), texture);
    EXPECT_EQ(material->GetTexture("_MainTex"), texture);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ThermalViewTest, ABoundObjectWithoutAToggleIsLoggedAndChangesNothing) {
  auto& effect = world.CreateObject("Flir").AddComponent<game::DroneFlirEffect>();
  effect.objects = {{&steel, "SteelHeat", "Steel"}};
  effect.ToggleChange(&world.CreateObject("NotAToggle"));
  // A null object takes the same path as one without a toggle: one error per call, two in all, and
  // the material stays untouched.
  effect.ToggleChange(static_cast<engine::GameObject*>(nullptr));
  EXPECT_EQ(steel.GetTexture("_BaseMap"), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(ThermalViewTest, TheParticleCameraDrawsIntoItsOwnTextureShownByTheImage) {
  engine::GameObject& object = world.CreateObject("ParticlesCamera");
  auto& camera = object.AddComponent<engine::Camera>();
  auto& image = world.CreateObject("ParticlesImage").AddComponent<engine::RawImage>();
  auto& effect = object.AddComponent<game::RenderParticlesEffect>();
  effect.targetImage = &image;
  effect.imageResolution = {512, 128};
  // Awake() is called directly once the image and resolution are set, because it creates the
  // texture from them. The camera is not assigned: the effect finds it on its own object.
  effect.Awake();
  ASSERT_NE(effect.renderTexture, nullptr);
  EXPECT_EQ(effect.particlesCamera.Get(), &camera);
  EXPECT_EQ(camera.targetTexture.Get(), effect.renderTexture.get());
  EXPECT_EQ(effect.renderTexture->width, 512);
  EXPECT_EQ(effect.renderTexture->height, 128);
  EXPECT_EQ(effect.renderTexture->depth, 32);
  // The image refers to the texture by id, while the camera holds the texture object itself.
  EXPECT_EQ(image.texture, effect.renderTexture->id);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ThermalViewTest, AParticleEffectWithoutACameraSaysSo) {
  world.CreateObject("NoCamera").AddComponent<game::RenderParticlesEffect>().Awake();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "particlesCamera"));
}

}  // namespace

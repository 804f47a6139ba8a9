// Drone-level destructibles (GetDamage): displays, the fill shader lookup, death with wreck,
// explosion and blast; vehicles hit by tank shells (CustomDamage) and their bars (HealthBar).
#include "game/player/get_damage.h"

#include <gtest/gtest.h>

#include "engine/core/method_table.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/core/pool_manager.h"
#include "game/enemies/drone_enemy_ai_manager.h"
#include "game/player/custom_damage.h"
#include "game/player/health_bar.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::DroneEnemyType;
using game::GetDamage;

// Records the blast's messages.
struct Struck : engine::Behaviour {
  void Damage(float amount) { damage.push_back(amount); }
  void DamageFromTank(int amount) { fromTank.push_back(amount); }
  // Messages are matched to handlers by name, so a handler left out of this table would record
  // nothing and the blast tests would see empty lists.
  const engine::MethodTable* GetMethods() const override {
    static const engine::MethodTable table = engine::MethodTable::Of<Struck>({
        {"Damage", &Struck::Damage},
        {"DamageFromTank", &Struck::DamageFromTank},
    });
    return &table;
  }
  std::vector<float> damage;
  std::vector<int> fromTank;
};

class DestructibleTest : public testing_support::GameFixture {
protected:
  // Health stays at its default, which a single hit of 100 uses up. A test that needs more sets
  // the field before its first Step, because maxHealth is taken from it there.
  GetDamage& MakeUnit(const char* name, Vec3 position, DroneEnemyType type = DroneEnemyType::Person) {
    GameObject& unit = world.CreateObject(name);
    unit.SetTag("Enemy");
    unit.transform().SetPosition(position);
    unit.AddComponent<engine::BoxCollider>();
    auto& health = unit.AddComponent<GetDamage>();
    health.enemyType = type;
    return health;
  }
  // A collider tagged `tag` at `position` that records what it is sent.
  Struck& MakeNeighbour(const char* name, const char* tag, Vec3 position) {
    GameObject& other = world.CreateObject(name);
    other.SetTag(tag);
    other.transform().SetPosition(position);
    // The collider gives the blast something to find; its 0.5 m radius also means a neighbour's
    // surface lies half a metre nearer than its position.
    other.AddComponent<engine::SphereCollider>().radius(0.5f);
    return other.AddComponent<Struck>();
  }
  // The scene's two pooled truck explosions, both off.
  game::PoolManager& MakeExplosions() {
    GameObject& holder = world.CreateObject("Pools");
    auto& pools = holder.AddComponent<game::PoolManager>();
    for (const char* name : {"Explosion0", "Explosion1"}) {
      GameObject& effect = world.CreateObject(name);
      // Both start off, so an active one later proves that a death switched it on. The list keeps
      // the creation order, which makes Explosion0 index 0.
      effect.SetActive(false);
      pools.TruckExplosionEffects.emplace_back(&effect);
    }
    return pools;
  }

  // Constructed after the base fixture's world and destroyed before it, so the reference it is
  // given stays valid for its whole life.
  engine::PhysicsSystem physics{world};
};

TEST_F(DestructibleTest, DamageShowsOnTheSliderAndTheUnitDiesInTheFrameItsHealthRunsOut) {
  GetDamage& truck = MakeUnit("Truck", {0.0f, 0.0f, 0.0f}, DroneEnemyType::Truck);
  // Set after the component was added but before its first frame, which is early enough for both
  // maxHealth and the slider's range to become 250.
  truck.health = 250.0f;
  auto& slider = world.CreateObject("Bar").AddComponent<engine::Slider>();
  truck.healthSlider = &slider;
  GameObject& wreck = world.CreateTemplate("Wreck");
  truck.spawnobject = &wreck;
  Step();
  EXPECT_FLOAT_EQ(truck.maxHealth, 250.0f);
  EXPECT_FLOAT_EQ(slider.maxValue(), 250.0f);
  truck.gameObject().SendMessage("Damage", engine::MessageArg(100.0f));
  // Read without a Step: the slider is updated inside the Damage call, 250 - 100 = 150.
  EXPECT_FLOAT_EQ(slider.value(), 150.0f);
  truck.gameObject().SendMessage("Damage", engine::MessageArg(150));  // a whole number is taken too
  // The second hit takes the remaining 150 to exactly 0, which already counts as dead; the frame
  // then removes the truck and leaves the wreck.
  Step();
  EXPECT_EQ(world.Find("Truck"), nullptr);
  ASSERT_NE(world.Find("Wreck"), nullptr);
}

TEST_F(DestructibleTest, UnitsWithinTheRadiusTaggedEnemyOrHitBoxGetTheBlast) {
  MakeExplosions();
  GetDamage& tank = MakeUnit("Tank", {0.0f, 0.0f, 0.0f}, DroneEnemyType::Tanks);
  Struck& enemy = MakeNeighbour("Near enemy", "Enemy", {3.0f, 0.0f, 0.0f});
  Struck& hitBox = MakeNeighbour("Near hit box", "HitBox", {0.0f, 0.0f, 4.0f});
  // Nearer than both units that are hit, so distance cannot be what spares it; its tag is.
  Struck& friendly = MakeNeighbour("Near friend", "FriendlyAI", {2.0f, 0.0f, 0.0f});
  // At 7 m it lies outside the default radius, while the hit box at 4 m lies inside.
  Struck& far = MakeNeighbour("Far enemy", "Enemy", {7.0f, 0.0f, 0.0f});
  Step();
  tank.Damage(100.0f);
  Step();
  EXPECT_EQ(enemy.damage, std::vector<float>{100.0f});
  // Each unit struck gets two separate messages, Damage with a float and DamageFromTank with an
  // int, and each of them once.
  EXPECT_EQ(enemy.fromTank, std::vector<int>{100});
  EXPECT_EQ(hitBox.damage, std::vector<float>{100.0f});
  EXPECT_EQ(hitBox.fromTank, std::vector<int>{100});
  EXPECT_TRUE(friendly.damage.empty());
  EXPECT_TRUE(far.damage.empty());
}

TEST_F(DestructibleTest, DamageWithRadiusWidensTheBlastToTenMetres) {
  GetDamage& building = MakeUnit("Building", {0.0f, 0.0f, 0.0f}, DroneEnemyType::Buildings);
  // Further out than the 7 m that the default radius leaves untouched, so a hit here shows that
  // the widened radius was the one used.
  Struck& far = MakeNeighbour("Enemy at 8 m", "Enemy", {8.0f, 0.0f, 0.0f});
  Step();
  building.DamageWithRadius(100.0f);
  // The radius is already changed when the call returns, ahead of the frame in which the unit dies
  // and its blast goes off.
  EXPECT_FLOAT_EQ(building.radius, 10.0f);
  Step();
  EXPECT_EQ(far.damage, std::vector<float>{100.0f});
}

TEST_F(DestructibleTest, ATruckUsesExplosionZeroOrOneWhileZeroStillPlays) {
  game::PoolManager& pools = MakeExplosions();
  // The three units stand at least 20 m apart, beyond even the widened blast of 10 m, so each one
  // dies from its own Damage call and not from a neighbour's death.
  GetDamage& first = MakeUnit("Truck A", {10.0f, 0.0f, 0.0f}, DroneEnemyType::Truck);
  GetDamage& second = MakeUnit("Truck B", {-10.0f, 0.0f, 0.0f}, DroneEnemyType::Truck);
  GetDamage& person = MakeUnit("Person", {0.0f, 0.0f, 20.0f});
  Step();
  first.Damage(100.0f);
  Step();
  GameObject* zero = pools.TruckExplosionEffects[0].Get();
  GameObject* one = pools.TruckExplosionEffects[1].Get();
  EXPECT_TRUE(zero->activeSelf());
  EXPECT_EQ(zero->transform().Position(), Vec3(10.0f, 0.0f, 0.0f));
  // Explosion0 is still active from the first truck, so this death has to take Explosion1 and
  // leave the other where it is.
  second.Damage(100.0f);
  Step();
  EXPECT_TRUE(one->activeSelf());
  EXPECT_EQ(one->transform().Position(), Vec3(-10.0f, 0.0f, 0.0f));
  // Switched off again by hand, or the checks on the person would see what the trucks left behind.
  zero->SetActive(false);
  one->SetActive(false);
  person.Damage(100.0f);
  Step();
  EXPECT_FALSE(zero->activeSelf()) << "a person leaves no truck explosion";
  EXPECT_FALSE(one->activeSelf());
}

TEST_F(DestructibleTest, ADeadUnitLeavesTheRegistryOfItsSide) {
  auto& registry = world.CreateObject("Registry").AddComponent<game::DroneEnemyAIManager>();
  GetDamage& enemy = MakeUnit("Enemy truck", {0.0f, 0.0f, 0.0f});
  GetDamage& friendly = MakeUnit("Friendly truck", {30.0f, 0.0f, 0.0f});
  // MakeUnit tags everything as Enemy, so the friendly unit is retagged before its first frame.
  // The 30 m between the two keeps either blast from reaching the other.
  friendly.gameObject().SetTag("FriendlyAI");
  registry.listOfEnemyAiAgents.emplace_back(&enemy.gameObject());
  registry.listOfFriendlyAiAgents.emplace_back(&friendly.gameObject());
  Step();
  enemy.Damage(100.0f);
  friendly.Damage(100.0f);
  Step();
  EXPECT_TRUE(registry.listOfEnemyAiAgents.empty());
  EXPECT_TRUE(registry.listOfFriendlyAiAgents.empty());
}

// The shader registry lasts for the process, so the missing and the found shader are one test.
TEST_F(DestructibleTest, TheSpriteBarNeedsTheFillShaderWithoutWhichOnlyDisplaysAreMissing) {
  GetDamage& before = MakeUnit("Before", {0.0f, 0.0f, 0.0f});
  auto& sprite = before.gameObject().CreateChild("Bar").AddComponent<engine::MeshRenderer>();
  before.healthbarSprite = &sprite;
  // The unit does have an agent, yet its navMeshAgent field is still null after the frame in which
  // the shader was not found.
  before.gameObject().AddComponent<engine::NavMeshAgent>();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Shader Not Found"));
  EXPECT_FALSE(sprite.material);
  EXPECT_EQ(before.navMeshAgent, nullptr);
  before.Damage(100.0f);
  Step();
  EXPECT_EQ(world.Find("Before"), nullptr) << "the unit still dies";

  engine::Shader::Register("Sprites/EnemyUI");
  GetDamage& after = MakeUnit("After", {0.0f, 0.0f, 0.0f});
  // The default health would not survive the hit below with a fraction left to read; 200 does.
  after.health = 200.0f;
  auto& shown = after.gameObject().CreateChild("Bar").AddComponent<engine::MeshRenderer>();
  after.healthbarSprite = &shown;
  Step();
  ASSERT_TRUE(shown.material);
  EXPECT_EQ(shown.material->shader, "Sprites/EnemyUI");
  EXPECT_FLOAT_EQ(shown.material->GetFloat("_FillAmount"), 1.0f);
  after.Damage(50.0f);
  // 200 - 50 = 150 of 200 gives 0.75, written to the material within the call.
  EXPECT_FLOAT_EQ(shown.material->GetFloat("_FillAmount"), 0.75f);
  // The setter limits the value to the full bar, so 3 is stored as 1.
  after.FillAmount(3.0f);
  EXPECT_FLOAT_EQ(after.FillAmount(), 1.0f);
}

TEST_F(DestructibleTest, AShellHitCountsOnlyOnTheDamageLayerAndTheTruckDiesOnce) {
  GameObject& truck = world.CreateObject("Truck");
  auto& vehicle = truck.AddComponent<game::CustomDamage>();
  vehicle.damageLayerName = "Default";
  vehicle.totalHealth = 100.0f;
  // With 100 health the hits on the right layer run 100, 40, -20: the first shows on the bar and
  // the second destroys.
  vehicle.damageAmount = 60.0f;
  GameObject& wreck = world.CreateTemplate("Wreck");
  wreck.SetTag("Wreck");
  vehicle.destroyPrefab = &wreck;
  GameObject& cab = truck.CreateChild("Cab");
  // The vehicle takes hits on the layer named Default, where the truck itself stays; its child is
  // moved off it.
  cab.layer = 3;
  auto& bar = truck.AddComponent<game::HealthBar>();
  bar.vehicleType = game::VehicleType::Truck;
  bar.healthBar = &world.CreateObject("Fill").AddComponent<engine::Image>();
  Step();
  game::CustomDamage::OnShellHit(cab);
  EXPECT_FLOAT_EQ(vehicle.healthLeft, 100.0f) << "another layer than the damage layer";
  game::CustomDamage::OnShellHit(truck);
  // The bar picks up the new health in its next frame, 40 / 100 = 0.4, so it cannot be read
  // straight after the hit.
  Step();
  EXPECT_FLOAT_EQ(bar.healthBar->fillAmount, 0.4f);
  game::CustomDamage::OnShellHit(truck);
  game::CustomDamage::OnShellHit(truck);  // the same frame: already destroyed
  // Health is not held at 0. A third counted hit would have made it -80, so -20 shows that the
  // last shell was ignored.
  EXPECT_FLOAT_EQ(vehicle.healthLeft, -20.0f);
  Step();
  EXPECT_EQ(world.Find("Truck"), nullptr);
  // The ignored shell must not leave a second wreck either.
  EXPECT_EQ(Tagged("Wreck").size(), 1u);
}

}  // namespace

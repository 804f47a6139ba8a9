// Loading scenes, templates and assets from the fixture content, through the world's scene source.
#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/content/content_scene_source.h"
#include "tests/engine/content/content_files.h"
#include "tests/engine/content/content_test_types.h"
#include "tests/support/math_checks.h"
#include "tests/support/world_fixture.h"

namespace content_test {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::Near;

// Starts each test with Arena loaded from the checked-in fixtures. The library and source are
// declared last but are initialised before the constructor body, which installs the source and
// loads the scene through it.
class ContentLoadTest : public testing_support::WorldFixture {
protected:
  ContentLoadTest() {
    RegisterTypes();
    Mover::awakeCount = 0;
    source.Install(world);
    world.LoadSceneNow("Arena");
  }

  // Gives a reference in every case, so tests can chain calls on it. When nothing is found, the
  // failure is recorded and a new object stands in, so the reference itself is valid even though
  // the components a test expects are not there.
  GameObject& Get(std::string_view path) {
    GameObject* object = world.Find(path);
    if (object == nullptr) {
      ADD_FAILURE() << "no active object " << path;
      return world.CreateObject("missing");
    }
    return *object;
  }
  // Finds inactive objects too, by path from a root of the loaded scene.
  GameObject& GetAny(std::string_view root, std::string_view below) {
    // Goes through the roots by hand because Find on the world sees active objects only. A root of
    // the right name without the wanted child does not end the search; a later root of the same
    // name is tried too.
    for (GameObject* r : world.GetActiveScene()->RootObjects()) {
      if (r->name != root) continue;
      if (engine::Transform* t = r->transform().Find(below)) return t->Owner();
    }
    ADD_FAILURE() << "no object " << root << "/" << below;
    return world.CreateObject("missing");
  }

  engine::ContentLibrary library{FixtureRoot()};
  engine::ContentSceneSource source{library};
};

TEST_F(ContentLoadTest, BuildsObjectsWithTheirSettingsAndChildrenInOrder) {
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines().front().text;
  // The position in this list is the build index, so Extra is scene 1, which the additive test
  // below loads by number.
  EXPECT_EQ(world.BuildOrder(), (std::vector<std::string>{"Arena", "Extra"}));
  ASSERT_EQ(world.GetActiveScene()->name, "Arena");
  const auto& roots = world.GetActiveScene()->RootObjects();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0]->name, "Player");
  EXPECT_EQ(roots[1]->name, "Enemies");
  EXPECT_EQ(roots[2]->name, "Spawner");

  GameObject& player = *roots[0];
  EXPECT_EQ(player.tag(), "Player");
  EXPECT_EQ(player.layer, 8);
  EXPECT_TRUE(Near(player.transform().LocalPosition(), {1, 0, 2}));
  EXPECT_TRUE(Near(player.transform().LocalEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(Near(player.transform().LocalScale(), {1, 2, 1}));
  ASSERT_EQ(player.transform().ChildCount(), 2);
  EXPECT_EQ(player.transform().GetChild(0)->Owner().name, "Camera");
  EXPECT_EQ(player.transform().GetChild(1)->Owner().name, "Gun");
  // Defaults for what the file leaves out; positions are local to the parent.
  GameObject& camera = player.transform().GetChild(0)->Owner();
  EXPECT_EQ(camera.tag(), "Untagged");
  EXPECT_EQ(camera.layer, 0);
  EXPECT_TRUE(Near(camera.transform().LocalPosition(), {0, 10, -5}));
  EXPECT_FALSE(GetAny("Player", "Gun").activeSelf());
  // activeSelf is the object's own flag. Muzzle keeps it set although its parent Gun is inactive,
  // so neither can be reached with Get.
  EXPECT_TRUE(GetAny("Player", "Gun/Muzzle").activeSelf());
}

TEST_F(ContentLoadTest, ReadsEveryFieldKindBeforeTheComponentsWake) {
  auto* mover = Get("Player").GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 4.5f);
  EXPECT_EQ(mover->stance, Stance::Patrol);
  ASSERT_EQ(mover->waypoints.size(), 2u);
  EXPECT_TRUE(Near(mover->waypoints[1], {5, 0, 5.5f}));
  EXPECT_EQ(mover->colour, engine::Vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(mover->drift, engine::Vec2(0.25f, -1));
  EXPECT_TRUE(Near(engine::EulerAngles(mover->facing), {0, 45, 0}));
  EXPECT_EQ(mover->label, "hero");
  EXPECT_TRUE(mover->loop);
  // Awake ran after the whole file was read: fields and forward references were in place.
  EXPECT_FLOAT_EQ(mover->speedAtAwake, 4.5f);
  // Boss is under the second root and so comes after Player in the scene. Binding each object as
  // it was read would have left this target empty when Awake ran.
  EXPECT_EQ(mover->targetAtAwake, &Get("Enemies/Boss"));
  EXPECT_EQ(Get("Player").GetComponent<Health>()->hitPoints, 30);

  auto* weapon = GetAny("Player", "Gun").GetComponent<Weapon>();
  ASSERT_NE(weapon, nullptr);
  EXPECT_FALSE(weapon->enabled());
  ASSERT_EQ(weapon->modes.size(), 2u);
  EXPECT_EQ(weapon->modes[0].count, 3);
  EXPECT_FLOAT_EQ(weapon->modes[0].interval, 0.1f);
  EXPECT_EQ(weapon->modes[1].count, 1);
  EXPECT_FLOAT_EQ(weapon->modes[1].interval, 0.0f);  // left out: the default

  auto* marker = Get("Enemies/Boss").GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->note, "big");
}

TEST_F(ContentLoadTest, ReferencesBindForwardToObjectsAndToComponentsByType) {
  GameObject& boss = Get("Enemies/Boss");
  EXPECT_EQ(Get("Player").GetComponent<Mover>()->target.Get(), &boss);
  auto* weapon = GetAny("Player", "Gun").GetComponent<Weapon>();
  // The reference is to a component, so the path names the object and the field's type picks the
  // Health on it. The target above and the muzzle below are references to the objects themselves.
  EXPECT_EQ(weapon->victim.Get(), boss.GetComponent<Health>());
  EXPECT_EQ(weapon->muzzle.Get(), &GetAny("Player", "Gun/Muzzle"));
  EXPECT_EQ(boss.GetComponent<Health>()->hitPoints, 500);
}

TEST_F(ContentLoadTest, TemplateInstancesCopyTheTemplateAndApplyTheirOverrides) {
  engine::ContentErrors errors;
  // The scene has already used both templates, so these calls ask for them again by id. The
  // pointers are compared with the scene's own references further down, which hold only if each id
  // stands for a single template object.
  GameObject* soldierTemplate = library.LoadTemplate("Soldier", world, errors).value;
  GameObject* shell = library.LoadTemplate("Shell", world, errors).value;
  ASSERT_NE(soldierTemplate, nullptr);
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(errors.empty());
  // A template belongs to no scene, which keeps it apart from the objects that scene lookups go
  // through.
  EXPECT_EQ(soldierTemplate->scene(), nullptr);

  GameObject& a = Get("Enemies/Soldier A");
  GameObject& b = Get("Enemies/Soldier B");
  EXPECT_NE(&a, soldierTemplate);
  // Settings: the instance's own where given, the template's otherwise.
  EXPECT_EQ(a.tag(), "Enemy");
  EXPECT_EQ(a.layer, 9);
  EXPECT_TRUE(Near(a.transform().LocalPosition(), {3, 0, 0}));
  EXPECT_TRUE(Near(a.transform().LocalEulerAngles(), {0, 180, 0}));
  EXPECT_TRUE(Near(b.transform().LocalPosition(), {0, 0, 7}));  // within Enemies, as in the template
  EXPECT_TRUE(Near(b.transform().GetChild(0)->LocalPosition(), {0.3f, 1.2f, 0.5f}));

  // Overrides on the root and on children by path; the rest as in the template.
  EXPECT_EQ(a.GetComponent<Health>()->hitPoints, 5);
  EXPECT_EQ(b.GetComponent<Health>()->hitPoints, 20);
  EXPECT_FLOAT_EQ(a.GetComponent<Mover>()->speed, 2.0f);
  // Soldier B serves as the control. Its rifle has no overrides, so if those of Soldier A had been
  // written to the shared template, damage and enabled would differ here as well.
  auto* rifleA = a.transform().Find("Rifle")->Owner().GetComponent<Weapon>();
  auto* rifleB = b.transform().Find("Rifle")->Owner().GetComponent<Weapon>();
  EXPECT_FLOAT_EQ(rifleA->damage, 2.5f);
  EXPECT_FALSE(rifleA->enabled());
  EXPECT_FLOAT_EQ(rifleB->damage, 1.0f);
  EXPECT_TRUE(rifleB->enabled());
  EXPECT_FALSE(a.transform().Find("Rifle/Scope")->Owner().activeSelf());
  EXPECT_TRUE(b.transform().Find("Rifle/Scope")->Owner().activeSelf());
  EXPECT_EQ(rifleB->modes.size(), 1u);

  // References inside the template point at each copy's own objects; overrides name scene objects.
  EXPECT_EQ(rifleA->victim.Get(), Get("Player").GetComponent<Health>());
  EXPECT_EQ(rifleB->victim.Get(), b.GetComponent<Health>());
  EXPECT_EQ(rifleB->muzzle.Get(), &b.transform().Find("Rifle/Scope")->Owner());
  EXPECT_EQ(b.GetComponent<Mover>()->target.Get(), &b.transform().Find("Rifle")->Owner());
  // References to a template are not redirected to copies as the internal ones are: both rifles
  // and the player's gun hold the same Shell object.
  EXPECT_EQ(rifleA->projectile.Get(), shell);
  EXPECT_EQ(rifleB->projectile.Get(), shell);
  EXPECT_EQ(GetAny("Player", "Gun").GetComponent<Weapon>()->projectile.Get(), shell);

  // The template itself never wakes and is not found by scene lookups.
  std::vector<Health*> all;
  world.FindObjectsOfType(all, true);
  // The search includes inactive objects, and the Soldier template has a Health of its own, so a
  // template within reach would make this five. The count has to come before the Instantiate
  // below, which adds another Health.
  EXPECT_EQ(all.size(), 4u);  // Player, Boss, two soldiers
  // A fresh copy has 20 hit points, not the 5 of Soldier A, so that override has left the template
  // as it was.
  EXPECT_EQ(world.Instantiate(*soldierTemplate).GetComponent<Health>()->hitPoints, 20);
}

TEST_F(ContentLoadTest, AssetsLoadOnceByIdAndMayNameEachOtherAndTemplates) {
  auto* spawner = Get("Spawner").GetComponent<Spawner>();
  ASSERT_NE(spawner, nullptr);
  LevelData* story1 = spawner->level.Get();
  ASSERT_NE(story1, nullptr);
  EXPECT_EQ(story1->id, "Story1");
  EXPECT_EQ(story1->title, "Outpost");
  EXPECT_EQ(story1->enemyCount, 12);
  engine::ContentErrors errors;
  EXPECT_EQ(story1->enemy.Get(), library.LoadTemplate("Soldier", world, errors).value);
  ASSERT_NE(story1->next.Get(), nullptr);
  EXPECT_EQ(story1->next->title, "Bridge");
  // The two levels name each other. The reference back must find the Story1 that already exists,
  // since loading it anew each time would never end.
  EXPECT_EQ(story1->next->next.Get(), story1);
  // Asking for the id again gives the same address, so a change made through one holder is seen by
  // all of them.
  EXPECT_EQ(library.LoadAsset("Story1", world, errors).value, story1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ContentLoadTest, AdditiveScenesLoadByBuildIndexBesideTheActiveOne) {
  world.LoadScene(1, engine::LoadSceneMode::Additive);
  // LoadScene only asks for the load, unlike LoadSceneNow, so the world is stepped once before the
  // result is checked.
  Step();
  ASSERT_EQ(world.LoadedScenes().size(), 2u);
  // Loading beside the active scene does not change which one is active, and the lookup by tag
  // still reaches into the added scene.
  EXPECT_EQ(world.GetActiveScene()->name, "Arena");
  GameObject* flag = world.FindWithTag("Finish");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->scene()->name, "Extra");
  EXPECT_EQ(flag->scene()->buildIndex, 1);
  EXPECT_NE(world.Find("Player"), nullptr);
}

TEST_F(ContentLoadTest, ASceneTheContentLacksIsLoggedByTheWorld) {
  EXPECT_FALSE(source.HasScene("Nowhere"));
  // Joined to the scenes folder, this name would lead out and back to the existing Arena file, so
  // a mere check that the file exists would accept it.
  EXPECT_FALSE(source.HasScene("../scenes/Arena"));
  world.LoadSceneNow("Nowhere");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene 'Nowhere' couldn't be loaded"));
  // A scene that the content does not have is turned down before anything is unloaded, so Arena
  // stays although the load would have replaced it.
  EXPECT_EQ(world.GetActiveScene()->name, "Arena");
}

}  // namespace
}  // namespace content_test

// Copies of template trees: structure, copied fields, references re-pointed into the copy,
// poses, and templates that never take part in the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "tests/engine/core/world_probe.h"

namespace core_test {
namespace {

using engine::Euler;
using engine::GameObject;
using engine::Quat;
using engine::Ref;
using engine::Vec3;

// A component whose references point inside and outside its own tree.
struct Cannon : engine::Behaviour {
  int shells = 0;
  float reload = 0.0f;
  std::string shellName;
  Ref<GameObject> muzzle;  // a child of the tank
  Ref<Cannon> twin;        // another cannon of the same tank
  Ref<GameObject> target;  // an object outside the tank
  std::vector<Ref<GameObject>> wheels;

  // Hands all seven fields to the visitor by name. Nothing else in the struct describes them to
  // the engine, so a new field that copies should carry needs a line here too.
  void VisitFields(engine::FieldVisitor& v) override {
    engine::Visit(v, "shells", shells);
    engine::Visit(v, "reload", reload);
    engine::Visit(v, "shellName", shellName);
    engine::Visit(v, "muzzle", muzzle);
    engine::Visit(v, "twin", twin);
    engine::Visit(v, "target", target);
    engine::Visit(v, "wheels", wheels);
  }
};

// Builds the same template tree for each test, plus one object outside it. Tests may change the
// tree freely, as each gets a new fixture.
class WorldInstantiateTest : public ProbeTest {
protected:
  // tank
  //   turret (Cannon main, Cannon spare)
  //     barrel
  //       muzzle
  //   wheel-left
  //   wheel-right
  WorldInstantiateTest() : tank(world.CreateTemplate("tank")), target(world.CreateObject("target")) {
    tank.SetTag("Enemy");
    tank.layer = 9;
    GameObject& turret = tank.CreateChild("turret");
    turret.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    turret.transform().SetLocalRotation(Euler({0.0f, 45.0f, 0.0f}));
    GameObject& muzzle = turret.CreateChild("barrel").CreateChild("muzzle");
    GameObject& left = tank.CreateChild("wheel-left");
    GameObject& right = tank.CreateChild("wheel-right");
    // Gives the copy a flag to carry that differs from its siblings'. The wheel is also listed in
    // `wheels`, so a ref to an inactive object has to be re-pointed as well.
    right.SetActive(false);

    // `main` is added before `spare`, and the tests rely on it: they read the copies as
    // `cannons[0]` and `cannons[1]`, and a search for a single Cannon gives `main`.
    Cannon& main = turret.AddComponent<Cannon>();
    main.shells = 12;
    main.reload = 2.5f;
    main.shellName = "HE";
    main.muzzle = &muzzle;
    main.target = &target;
    main.wheels = {&left, &right};
    Cannon& spare = turret.AddComponent<Cannon>();
    // The two cannons refer to each other, so whichever is copied first holds a ref to one whose
    // copy comes later. Re-pointing therefore can't be finished one component at a time.
    spare.twin = &main;
    main.twin = &spare;
    // Copies carry the probe's name along, so their journal lines also begin with "template".
    AddProbe(tank, "template");
  }

  // Initialised in the order declared here, after the base fixture has made `world`, which both
  // need.
  GameObject& tank;
  GameObject& target;
};

// Lists the direct children only, in sibling order; deeper levels need a call of their own.
std::vector<std::string> ChildNames(const GameObject& o) {
  std::vector<std::string> names;
  for (const engine::Transform* child : o.transform().Children()) names.push_back(child->Owner().name);
  return names;
}

TEST_F(WorldInstantiateTest, TheCopyHasTheTreeInOrderWithTagsLayersAndActiveFlags) {
  GameObject& copy = world.Instantiate(tank);
  EXPECT_NE(&copy, &tank);
  EXPECT_EQ(copy.name, "tank");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.layer, 9);
  // The template itself is in no scene, so this can't have been copied from it.
  EXPECT_EQ(copy.scene(), world.GetActiveScene());
  EXPECT_EQ(ChildNames(copy), (std::vector<std::string>{"turret", "wheel-left", "wheel-right"}));
  EXPECT_EQ(ChildNames(copy.transform().Find("turret")->Owner()), std::vector<std::string>{"barrel"});
  ASSERT_NE(copy.transform().Find("turret/barrel/muzzle"), nullptr);
  EXPECT_FALSE(copy.transform().Find("wheel-right")->Owner().activeSelf());
  const engine::Transform& turret = *copy.transform().Find("turret");
  EXPECT_EQ(turret.LocalPosition(), Vec3(0.0f, 1.5f, 0.0f));
  // Compares by the angle between the rotations, with a small tolerance, and not component by
  // component.
  EXPECT_LT(engine::Angle(turret.LocalRotation(), Euler({0.0f, 45.0f, 0.0f})), 0.01f);
  EXPECT_EQ(turret.Owner().scene(), copy.scene());
}

TEST_F(WorldInstantiateTest, ComponentsAreCopiedWithTheirFieldsAndInnerRefsPointIntoTheCopy) {
  GameObject& copy = world.Instantiate(tank);
  GameObject& turret = copy.transform().Find("turret")->Owner();
  std::vector<Cannon*> cannons;
  turret.GetComponents(cannons);
  // Must stop the test on failure, since the next lines index both entries.
  ASSERT_EQ(cannons.size(), 2u);
  Cannon& main = *cannons[0];
  Cannon& spare = *cannons[1];

  EXPECT_EQ(main.shells, 12);
  EXPECT_FLOAT_EQ(main.reload, 2.5f);
  EXPECT_EQ(main.shellName, "HE");
  EXPECT_EQ(&main.gameObject(), &turret);
  EXPECT_EQ(main.muzzle.Get(), &copy.transform().Find("turret/barrel/muzzle")->Owner());
  EXPECT_EQ(main.twin.Get(), &spare);
  EXPECT_EQ(spare.twin.Get(), &main);
  ASSERT_EQ(main.wheels.size(), 2u);
  EXPECT_EQ(main.wheels[0].Get(), &copy.transform().Find("wheel-left")->Owner());
  EXPECT_EQ(main.wheels[1].Get(), &copy.transform().Find("wheel-right")->Owner());
  EXPECT_EQ(main.target.Get(), &target);  // outside the tree: left as it was

  // The template is untouched.
  const Cannon& original = *tank.transform().Find("turret")->Owner().GetComponent<Cannon>();
  // Re-pointing has to write to the copy's fields: if it wrote to the template's, this ref would
  // now lead into the copy.
  EXPECT_EQ(original.muzzle.Get(), &tank.transform().Find("turret/barrel/muzzle")->Owner());
}

TEST_F(WorldInstantiateTest, TemplatesGetNoCallbacksAndCopiesAreCreatedAtOnce) {
  // A second probe two levels below the root makes the top-down order visible in the journal.
  AddProbe(tank.transform().Find("turret/barrel")->Owner(), "template-barrel");
  Step(3);
  EXPECT_EQ(Take(), Journal{});
  EXPECT_EQ(tank.scene(), nullptr);
  EXPECT_EQ(tank.transform().Find("turret")->Owner().scene(), nullptr);
  // Passing true includes inactive objects, so the empty result comes from the template having no
  // scene and not from its active state.
  EXPECT_EQ(world.FindObjectOfType<Cannon>(true), nullptr);  // templates are not in any scene

  world.Instantiate(tank);
  // Awake and OnEnable top-down, the whole tree, before Instantiate returns.
  EXPECT_EQ(Take(),
            (Journal{"template.Awake", "template.OnEnable", "template-barrel.Awake", "template-barrel.OnEnable"}));
  Step();
  // Each phase covers the whole tree before the next one begins, and Start waits for the first
  // frame although Awake has already run.
  EXPECT_EQ(Take(), (Journal{"template.Start", "template-barrel.Start", "template.FixedUpdate",
                             "template-barrel.FixedUpdate", "template.Update", "template-barrel.Update",
                             "template.LateUpdate", "template-barrel.LateUpdate"}));
}

TEST_F(WorldInstantiateTest, PositionAndRotationAreWorldPoseUnderAParent) {
  GameObject& carrier = world.CreateObject("carrier");
  // The carrier is moved and turned so that world and local poses differ. Taken as local, {1, 2,
  // 3} would end up at {13, 2, -1}: the 3 forward becomes +x, the 1 right becomes -z. The yaw
  // would be 120 degrees in place of 30.
  carrier.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  carrier.transform().SetLocalRotation(Euler({0.0f, 90.0f, 0.0f}));
  const Quat facing = Euler({0.0f, 30.0f, 0.0f});

  GameObject& placed = world.Instantiate(tank, {1.0f, 2.0f, 3.0f}, facing, &carrier.transform());
  EXPECT_EQ(placed.transform().Parent(), &carrier.transform());
  EXPECT_EQ(carrier.transform().GetChild(0), &placed.transform());
  EXPECT_LT(engine::Distance(placed.transform().Position(), {1.0f, 2.0f, 3.0f}), 1e-4f);
  EXPECT_LT(engine::Angle(placed.transform().Rotation(), facing), 0.01f);

  GameObject& free = world.Instantiate(tank, {5.0f, 0.0f, 0.0f}, facing);
  EXPECT_EQ(free.transform().Parent(), nullptr);
  EXPECT_EQ(free.transform().Position(), Vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(WorldInstantiateTest, WithOnlyAParentTheCopyKeepsTheTemplatesPoseRelativeToIt) {
  // The offset tells the two readings apart: kept relative to the carrier, 2 forward becomes 10 +
  // 2 = 12 on x; kept as a world pose, the copy would stay at {0, 0, 2}.
  tank.transform().SetLocalPosition({0.0f, 0.0f, 2.0f});
  GameObject& carrier = world.CreateObject("carrier");
  carrier.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  carrier.transform().SetLocalRotation(Euler({0.0f, 90.0f, 0.0f}));

  GameObject& copy = world.Instantiate(tank, &carrier.transform());
  EXPECT_LT(engine::Distance(copy.transform().LocalPosition(), {0.0f, 0.0f, 2.0f}), 1e-4f);
  // Forward of a 90 degree yaw is +x.
  EXPECT_LT(engine::Distance(copy.transform().Position(), {12.0f, 0.0f, 0.0f}), 1e-4f);
  EXPECT_LT(engine::Angle(copy.transform().LocalRotation(), engine::kIdentity), 0.01f);
}

TEST_F(WorldInstantiateTest, AnInactiveTemplateGivesAnInactiveCopyThatAwakesWhenActivated) {
  tank.SetActive(false);
  GameObject& copy = world.Instantiate(tank);
  Step();
  EXPECT_EQ(Take(), Journal{});
  // No Step follows before the journal is read, so Awake and OnEnable have to run inside
  // SetActive.
  copy.SetActive(true);
  EXPECT_EQ(Take(), (Journal{"template.Awake", "template.OnEnable"}));
}

TEST_F(WorldInstantiateTest, ALiveObjectCanBeCopiedWithItsCurrentState) {
  GameObject& original = world.Instantiate(tank);
  Cannon& cannon = *original.GetComponentInChildren<Cannon>();
  // The template still says 12, so a 3 in the clone can only have come from the live object.
  cannon.shells = 3;
  // Drops the Awake and OnEnable lines of the first copy; the last check then sees those of the
  // clone alone.
  Take();

  GameObject& clone = world.Instantiate(original);
  Cannon& cloned = *clone.GetComponentInChildren<Cannon>();
  EXPECT_EQ(cloned.shells, 3);
  // The original's ref already pointed into its own tree, and it is moved on again to the clone's.
  EXPECT_EQ(cloned.muzzle.Get(), &clone.transform().Find("turret/barrel/muzzle")->Owner());
  EXPECT_EQ(Take(), (Journal{"template.Awake", "template.OnEnable"}));
}

}  // namespace
}  // namespace core_test

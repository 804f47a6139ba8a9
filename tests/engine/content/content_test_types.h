/*
 * Supplies the types that content tests author in JSON, between them covering numbers, text,
 * flags, an enum, vectors, lists, nested structs and references. Each type hands its fields by
 * name to a visitor through VisitFields, and the initial values stand for whatever the content
 * leaves out. RegisterTypes has to run before content naming these types is loaded.
 */
#pragma once
// Small components and an asset type for the content tests, registered by name like the game's.
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"

namespace content_test {

enum class Stance { Idle, Patrol, Attack };

}  // namespace content_test

template <>
struct engine::EnumNames<content_test::Stance> {
  // Names and values pair up by index, so "Patrol" at index 1 goes with value 1. A new Stance
  // needs an entry at the same place in both arrays.
  static constexpr std::string_view names[] = {"Idle", "Patrol", "Attack"};
  static constexpr int values[] = {0, 1, 2};
};

namespace content_test {

struct Health : engine::Behaviour {
  int hitPoints = 10;
  float armour = 0.0f;
  void VisitFields(engine::FieldVisitor& v) override {
    engine::Visit(v, "hitPoints", hitPoints);
    engine::Visit(v, "armour", armour);
  }
};

// Records what it saw when it woke, to show that fields and references are in place by then.
struct Mover : engine::Behaviour {
  float speed = 1.0f;
  Stance stance = Stance::Idle;
  std::vector<engine::Vec3> waypoints;
  engine::Ref<engine::GameObject> target;
  engine::Vec4 colour{1.0f};
  engine::Vec2 drift{0.0f};
  engine::Quat facing = engine::kIdentity;
  std::string label;
  bool loop = false;

  // A speed of -1 means Awake has not run, since Awake overwrites it with the speed held at that
  // moment. It is not visited, so content cannot set it.
  float speedAtAwake = -1.0f;
  engine::GameObject* targetAtAwake = nullptr;
  // One counter serves all Movers in the process and nothing here resets it, so a test must reset
  // it or compare against an earlier reading.
  static inline int awakeCount = 0;

  void Awake() override {
    ++awakeCount;
    speedAtAwake = speed;
    targetAtAwake = target.Get();
  }
  void VisitFields(engine::FieldVisitor& v) override {
    engine::Visit(v, "speed", speed);
    engine::Visit(v, "stance", stance);
    engine::Visit(v, "waypoints", waypoints);
    engine::Visit(v, "target", target);
    engine::Visit(v, "colour", colour);
    engine::Visit(v, "drift", drift);
    engine::Visit(v, "facing", facing);
    engine::Visit(v, "label", label);
    engine::Visit(v, "loop", loop);
  }
};

struct Weapon : engine::Behaviour {
  // Burst has no engine base and its VisitFields is not virtual: it is a plain value nested in the
  // modes list, visited as part of its Weapon.
  struct Burst {
    int count = 1;
    float interval = 0.0f;
    void VisitFields(engine::FieldVisitor& v) {
      engine::Visit(v, "count", count);
      engine::Visit(v, "interval", interval);
    }
  };
  float damage = 1.0f;
  engine::Ref<engine::GameObject> muzzle;
  // Refers to a component of a given type, where muzzle refers to a whole object.
  engine::Ref<Health> victim;
  engine::Ref<engine::GameObject> projectile;  // a template
  std::vector<Burst> modes;
  void VisitFields(engine::FieldVisitor& v) override {
    engine::Visit(v, "damage", damage);
    engine::Visit(v, "muzzle", muzzle);
    engine::Visit(v, "victim", victim);
    engine::Visit(v, "projectile", projectile);
    engine::Visit(v, "modes", modes);
  }
};

// A plain component: no enabled flag, no callbacks.
struct Marker : engine::Component {
  std::string note;
  void VisitFields(engine::FieldVisitor& v) override { engine::Visit(v, "note", note); }
};

struct LevelData : engine::Asset {
  std::string title;
  int enemyCount = 0;
  engine::Ref<engine::GameObject> enemy;  // a template
  // An asset may refer to another of its own type, so levels can form a chain.
  engine::Ref<LevelData> next;
  void VisitFields(engine::FieldVisitor& v) override {
    engine::Visit(v, "title", title);
    engine::Visit(v, "enemyCount", enemyCount);
    engine::Visit(v, "enemy", enemy);
    engine::Visit(v, "next", next);
  }
};

struct Palette : engine::Asset {
  std::vector<engine::Vec4> colours;
  void VisitFields(engine::FieldVisitor& v) override { engine::Visit(v, "colours", colours); }
};

struct Spawner : engine::Behaviour {
  engine::Ref<LevelData> level;
  void VisitFields(engine::FieldVisitor& v) override { engine::Visit(v, "level", level); }
};

// Registers the types above; safe to call more than once.
void RegisterTypes();

}  // namespace content_test

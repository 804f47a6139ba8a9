/*
 * Runs the game loop and owns the scenes, objects and callback lists. Frame advances the clocks,
 * runs the fixed steps owed, then Start, Update, routines, delayed calls and LateUpdate with hooks
 * between them, and ends by freeing destroyed objects and serving scene requests. Objects made
 * between BeginBuild and EndBuild wake together at the outermost EndBuild. Destruction has two
 * stages: marking stops callbacks at once, and freeing comes later. Lists walked by index get null
 * holes instead of being shortened, so callbacks may add or remove entries during a walk.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/base/check.h"
#include "engine/base/log.h"
#include "engine/core/callback_guard.h"
#include "engine/core/field_visitor.h"
#include "invoke_scheduler.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

// Calls `call` on the first `count` behaviours of a callback list (removed ones are null). One
// try spans the walk, so a call costs no more than in a plain loop; after a throw the walk
// resumes with the next behaviour.
template <class Call>
void CallEach(const std::vector<Behaviour*>& items, size_t count, const char* what, Call call) {
  Behaviour* current = nullptr;  // kept apart: a behaviour that destroys itself leaves the list
  // Both loops share `i`, so after a throw the outer ++i steps past the behaviour that failed.
  // `count` is fixed on entry, so behaviours appended during the walk are not called in it, and
  // indexing stays valid if the vector grows.
  for (size_t i = 0; i < count; ++i) {
    try {
      for (; i < count; ++i) {
        current = items[i];
        if (current != nullptr) call(*current);
      }
    } catch (...) {
      LogCallbackFailure(*current, what);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- lifetime, current world

World::World()
    : survivors(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      templates(std::make_unique<Scene>("Templates", -1)),
      invokes_(std::make_unique<InvokeScheduler>()),
      previous(currentWorld) {
  // The member initialiser has already saved the older world in `previous`, so worlds nest and the
  // destructor can hand control back.
  currentWorld = this;
  survivors->loaded = true;
  // Objects made before any scene load go to an untitled scene, as in an empty editor scene.
  scenes.push_back(std::make_unique<Scene>("Untitled", -1));
  scenes.back()->loaded = true;
  activeScene = scenes.back().get();
  updates.items.reserve(1024);
  fixedUpdates.items.reserve(1024);
  lateUpdates.items.reserve(1024);
}

World::~World() {
  // Tear down like a quit: live objects get OnDisable and OnDestroy, so whatever they subscribed
  // to (static game events among them) lets go of them.
  while (!scenes.empty()) UnloadSceneNow(*scenes.back());
  // A copy, because DestroyNow takes each root out of the list that RootObjects refers to.
  std::vector<GameObject*> kept = survivors->RootObjects();
  for (GameObject* root : kept) {
    MarkDestroying(*root);
    DestroyNow(*root);
  }
  routines_.StopAll();
  objects.clear();
  // If a newer world is current, it stays current when this one goes.
  if (currentWorld == this) currentWorld = previous;
}

World& World::Current() {
  KESTREL_FATAL_IF(currentWorld == nullptr, "World::Current: no world exists; create an engine::World first");
  return *currentWorld;
}

bool World::HasCurrent() { return currentWorld != nullptr; }

// Null goes back to the system clock, so wallClock_ does not become null here.
void World::SetWallClock(WallClock* clock) { wallClock_ = clock != nullptr ? clock : &systemClock; }

// ---------------------------------------------------------------- the loop

void World::AddHook(LoopPhase phase, void* self, HookFn fn) { hooks.push_back({phase, self, fn}); }

void World::RemoveHooks(void* self) {
  std::erase_if(hooks, [self](const Hook& h) { return h.self == self; });
}

void World::RunHooks(LoopPhase phase) {
  // The size is read again each turn, so a hook added by a running hook for the same phase also
  // runs in this pass.
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i].phase == phase) hooks[i].fn(hooks[i].self, *this);
  }
}

void World::Frame(double realDelta) {
  // The clocks count ticks; each time in seconds is read from its count, never summed.
  const Ticks realTicks = std::max<Ticks>(TicksFromSeconds(realDelta), 0);
  // The cap holds back only game time. With a maximum of 0.1 s, a 3 s stall moves the game clock
  // by 0.1 s at scale 1, but the unscaled clock by the full 3 s.
  const Ticks cappedTicks = std::min(realTicks, TicksFromSeconds(time.maximumDeltaTime));
  // A scale of exactly 1 skips the trip through floating point and keeps the tick count exact.
  const Ticks gameTicks =
      time.timeScale == 1.0f ? cappedTicks : TicksFromSeconds(SecondsFromTicks(cappedTicks) * time.timeScale);
  ++time.frameCount;
  time.unscaledTicks += realTicks;
  time.unscaledTime = SecondsFromTicks(time.unscaledTicks);
  time.unscaledDeltaTime = static_cast<float>(SecondsFromTicks(realTicks));

  // The frame's clocks move first, so Start (which runs in the first fixed step) and waits or
  // delayed calls begun in it count from this frame's time.
  time.ticks += gameTicks;
  time.time = SecondsFromTicks(time.ticks);
  time.deltaTime = static_cast<float>(SecondsFromTicks(gameTicks));
  routines_.SetClock(time.time, time.unscaledTime);
  invokes_->SetClock(time.time);

  // Fixed steps owed by the game time that passed; beyond the cap they are dropped.
  fixedAccumulator += gameTicks;
  int steps = 0;
  const Ticks step = TicksFromSeconds(time.fixedDeltaTime);
  // Time short of a full step carries over: with a step of 20 ms, a 50 ms frame runs two steps and
  // leaves 10 ms for the next frame.
  while (fixedAccumulator >= step && steps < time.maxFixedStepsPerFrame) {
    fixedAccumulator -= step;
    time.fixedTicks += step;
    time.fixedTime = SecondsFromTicks(time.fixedTicks);
    FixedStep();
    ++steps;
  }
  if (steps == time.maxFixedStepsPerFrame && fixedAccumulator >= step) fixedAccumulator = 0;

  RunHooks(LoopPhase::Input);
  RunStarts();
  // Behaviours made during Update (or the routines and calls after it) start next frame, so
  // their first LateUpdate waits for that frame too.
  const size_t lateCount = lateUpdates.items.size();
  // The count is taken after RunStarts, so a behaviour registered during Start gets its Update in
  // this same frame.
  CallEach(updates.items, updates.items.size(), "Update", [](Behaviour& b) { b.Update(); });
  routines_.ResumeFrame(time.time, time.unscaledTime);
  invokes_->Run(time.time);
  RunHooks(LoopPhase::Animation);
  CallEach(lateUpdates.items, lateCount, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
  RunHooks(LoopPhase::Tweens);
  EndOfFrame();
}

void World::FixedStep() {
  // Behaviours made in the previous step (or before the first) start before their FixedUpdate.
  RunStarts();
  // Set only after RunStarts, so Start reads the frame's time while FixedUpdate, the physics hooks
  // and the fixed-step routines read the fixed clock through Time.
  time.inFixedStep = true;
  CallEach(fixedUpdates.items, fixedUpdates.items.size(), "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
  RunHooks(LoopPhase::Physics);
  routines_.ResumeFixedStep();
  time.inFixedStep = false;
}

void World::RunStarts() {
  // Start may create components that queue their own Start: those run on this pass too, as
  // they are created before any update of theirs.
  for (size_t i = 0; i < startQueue.size(); ++i) {
    Behaviour* b = startQueue[i];
    if (b == nullptr || b->started) continue;
    // Set before the call, so Start runs at most once even if it throws or switches its own
    // behaviour off and on.
    b->started = true;
    if (!b->IsDestroying() && b->enableCalled) Guarded(*b, "Start", [b] { b->Start(); });
  }
  startQueue.clear();
}

// Destroys come before scene requests, so objects already due are gone when a scene is unloaded or
// built. The holes in the callback lists are closed here, after the frame's walks by index have
// ended.
void World::EndOfFrame() {
  RunDestroys();
  RunSceneRequests();
  updates.Compact();
  fixedUpdates.Compact();
  lateUpdates.Compact();
  RunHooks(LoopPhase::EndOfFrame);
}

// ---------------------------------------------------------------- callback lists

void World::CallbackList::Remove(Behaviour* b) {
  // Only the slot is cleared. Erasing it would shift later entries under a running CallEach and
  // make it skip one.
  auto it = std::find(items.begin(), items.end(), b);
  if (it != items.end()) {
    *it = nullptr;
    dirty = true;
  }
}

void World::CallbackList::Compact() {
  if (!dirty) return;
  std::erase(items, nullptr);
  dirty = false;
}

void World::Register(Behaviour& b) {
  if (b.callbacks & kUpdate) updates.Add(&b);
  if (b.callbacks & kFixedUpdate) fixedUpdates.Add(&b);
  if (b.callbacks & kLateUpdate) lateUpdates.Add(&b);
  // A behaviour without a Start callback counts as started at once and stays out of the queue. One
  // that has started is not queued again when it is re-enabled.
  if (!b.started) {
    if (b.callbacks & kStart) {
      startQueue.push_back(&b);
    } else {
      b.started = true;
    }
  }
}

void World::Unregister(Behaviour& b) {
  if (b.callbacks & kUpdate) updates.Remove(&b);
  if (b.callbacks & kFixedUpdate) fixedUpdates.Remove(&b);
  if (b.callbacks & kLateUpdate) lateUpdates.Remove(&b);
  // RunStarts may be walking the queue, so the entry is nulled in place instead of erased.
  if (!b.started) std::replace(startQueue.begin(), startQueue.end(), &b, static_cast<Behaviour*>(nullptr));
}

// ---------------------------------------------------------------- creation and activation

void World::Enable(Behaviour& b) {
  // The flag and the registration come before the callback, so an OnEnable that disables its own
  // behaviour finds a complete state to undo.
  b.enableCalled = true;
  Register(b);
  if (b.callbacks & kOnEnable) Guarded(b, "OnEnable", [&b] { b.OnEnable(); });
}

void World::Disable(Behaviour& b) {
  // Mirrors Enable: the behaviour has left the lists before OnDisable runs, and enableCalled is
  // already false, so a nested change does not disable it twice.
  b.enableCalled = false;
  Unregister(b);
  if (b.callbacks & kOnDisable) Guarded(b, "OnDisable", [&b] { b.OnDisable(); });
}

// Serves both first activation and later ones. Awake runs only while `awoken` is false, whereas
// the enable part runs whenever the behaviour should be on and is not. Components that are not
// behaviours only get the flag.
void World::Wake(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!c.awoken) {
    c.awoken = true;
    if (b != nullptr && (b->callbacks & kAwake)) Guarded(*b, "Awake", [b] { b->Awake(); });
  }
  // Awake may have disabled, destroyed or deactivated it, or enabled it already.
  if (b != nullptr && b->enabled_ && !b->enableCalled && !b->IsDestroying() && c.gameObject().activeInHierarchy()) {
    Enable(*b);
  }
}

void World::OnComponentAttached(Component& component) {
  GameObject& o = component.gameObject();
  // On an object that is not live or not active the component just waits; Awaken or RefreshActive
  // wakes it later.
  if (o.live && o.activeInHierarchy()) Wake(component);
}

void World::Awaken(GameObject& object) {
  // Set even for an inactive object: its components stay asleep for now, but OnActiveChanged
  // ignores objects that are not live and could not wake them later.
  object.live = true;
  if (object.activeInHierarchy()) {
    // Index walk: Awake may add components.
    for (size_t i = 0; i < object.components.size(); ++i) {
      Component& c = *object.components[i];
      if (!c.IsDestroying()) Wake(c);
    }
  }
  for (size_t i = 0; i < object.transform_.Children().size(); ++i) {
    Awaken(object.transform_.Children()[i]->Owner());
  }
}

void World::OnActiveChanged(GameObject& object) {
  // Objects still being built, and templates, are not live, so changing their active state runs no
  // callbacks.
  if (!object.live) return;
  Transform* parent = object.transform_.Parent();
  RefreshActive(object, parent == nullptr || parent->Owner().activeInHierarchy());
}

void World::RefreshActive(GameObject& object, bool parentActive) {
  if (object.destroying) return;
  // Passed down the tree: an object that is off itself turns off everything below it, whatever the
  // children's own flags say. The flags are left alone, so children come back as they were.
  bool active = parentActive && object.activeSelf_;
  for (size_t i = 0; i < object.components.size(); ++i) {
    Component& c = *object.components[i];
    if (c.IsDestroying()) continue;
    if (active) {
      Wake(c);
    } else if (auto* b = dynamic_cast<Behaviour*>(&c); b != nullptr && b->enableCalled) {
      // Deactivation ends routines; disabling the behaviour alone does not.
      routines_.StopAll(b);
      Disable(*b);
    }
  }
  for (size_t i = 0; i < object.transform_.Children().size(); ++i) {
    RefreshActive(object.transform_.Children()[i]->Owner(), active);
  }
}

void World::OnBehaviourEnabledChanged(Behaviour& b) {
  // Before Awake or on an inactive object only the stored flag matters; Wake reads it when the
  // object becomes active.
  if (!b.awoken || b.IsDestroying() || !b.gameObject().activeInHierarchy()) return;
  if (b.enabled_ && !b.enableCalled) {
    Enable(b);
  } else if (!b.enabled_ && b.enableCalled) {
    Disable(b);
  }
}

GameObject& World::NewObject(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  // Keeps objects[o.storageIndex] equal to the object itself, which DestroyNow relies on to remove
  // it without a search.
  object->storageIndex = objects.size();
  objects.push_back(std::move(object));
  AddToTagIndex(*objects.back());
  return *objects.back();
}

GameObject& World::CreateObject(std::string name, Scene* scene) {
  GameObject& o = NewObject(std::move(name));
  AddToScene(o, scene != nullptr ? scene : &EnsureActiveScene());
  if (buildDepth > 0) {
    // The id is kept with the pointer because the object may be destroyed before EndBuild, when
    // the pointer alone could not tell.
    building.emplace_back(&o, o.Id());
  } else {
    o.live = true;
  }
  return o;
}

GameObject& World::CreateTemplate(std::string name) {
  GameObject& o = NewObject(std::move(name));
  // scene_ is not set here, and RootScene reads a null scene_ as the templates scene. The object
  // is not made live either, so components attached to it do not wake.
  templates->AddRoot(o);
  return o;
}

void World::BeginBuild() { ++buildDepth; }

void World::EndBuild() {
  KESTREL_FAIL_IF(buildDepth == 0, "World::EndBuild without BeginBuild; pair each EndBuild with a BeginBuild");
  // Builds nest: only the outermost EndBuild wakes anything, so an Instantiate inside a scene
  // build waits for the whole scene.
  if (--buildDepth > 0) return;
  std::vector<std::pair<GameObject*, ObjectId>> made;
  // Takes the list first, because Awake may start and finish builds of its own, which then fill
  // and empty a fresh `building`.
  made.swap(building);
  for (auto [o, id] : made) {
    // The id is tested before the pointer is used, since the object may be gone. An object already
    // live was woken through its parent earlier in this loop.
    if (!Object::IsAlive(id) || o->live || o->destroying) continue;
    Transform* parent = o->transform_.Parent();
    // Children are woken with their parent, so the tree wakes top-down in order.
    if (parent == nullptr || parent->Owner().live) Awaken(*o);
  }
}

Scene& World::EnsureActiveScene() {
  // There is no active scene once the last one has been unloaded; a new untitled one then takes
  // objects made without a scene.
  if (activeScene == nullptr) {
    scenes.push_back(std::make_unique<Scene>("Untitled", -1));
    scenes.back()->loaded = true;
    activeScene = scenes.back().get();
  }
  return *activeScene;
}

void World::AddToScene(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  if (scene != nullptr && object.transform_.Parent() == nullptr) scene->AddRoot(object);
}

Scene& World::RootScene(const GameObject& object) { return object.scene_ != nullptr ? *object.scene_ : *templates; }

void World::RemoveFromScene(GameObject& object) { RootScene(object).RemoveRoot(object); }

void World::SetTreeScene(GameObject& top, Scene* scene) {
  top.scene_ = scene;
  for (Transform* child : top.transform_.children) SetTreeScene(child->Owner(), scene);
}

void World::OnParentChanged(GameObject& object) {
  ++reparentCount;
  Transform* parent = object.transform_.Parent();
  // Runs while scene_ still names the old scene. For an object that was a child this does nothing,
  // as RemoveRoot checks that the slot really holds it.
  RemoveFromScene(object);
  if (parent == nullptr) {
    RootScene(object).AddRoot(object);
  } else {
    // A child lives in its parent's scene.
    SetTreeScene(object, parent->Owner().scene_);
  }
  // The new parent may be active where the old one was not, so callbacks are brought into line
  // once the scene is settled.
  OnActiveChanged(object);
}

// ---------------------------------------------------------------- instantiation

namespace {

// Re-points references into the source tree at the matching copies.
class RefRemapper : public FieldVisitor {
public:
  explicit RefRemapper(const std::vector<std::pair<const Object*, Object*>>& pairs) : map(pairs) {}
  void Field(std::string_view, RefBase& ref, const RefKind&) override {
    // A reference to something outside the copied tree has no pair in the map and keeps pointing
    // at the original.
    Object* target = ref.GetObject();
    if (target == nullptr) return;
    for (const auto& [from, to] : map) {
      if (from == target) {
        ref.SetObject(to);
        return;
      }
    }
  }

private:
  const std::vector<std::pair<const Object*, Object*>>& map;
};

}  // namespace

GameObject& World::Instantiate(const GameObject& source, Transform* parent) {
  const Transform& from = source.transform();
  if (parent == nullptr) return Instantiate(source, from.LocalPosition(), from.LocalRotation(), nullptr);
  // The source's local pose is taken as relative to the new parent. The other overload expects a
  // world pose when there is a parent, so it is converted here.
  return Instantiate(source, parent->TransformPoint(from.LocalPosition()), parent->Rotation() * from.LocalRotation(),
                     parent);
}

GameObject& World::Instantiate(const GameObject& source, Vec3 position, Quat rotation, Transform* parent) {
  std::vector<std::pair<const Object*, Object*>> map;
  std::vector<Component*> copies;
  // The copy goes to its parent's scene; without a parent, or under a template, it goes to the
  // active scene.
  Scene* scene = parent != nullptr && parent->Owner().scene_ != nullptr ? parent->Owner().scene_ : &EnsureActiveScene();

  // Holds back Awake until EndBuild, when the tree is complete, its references point at the copies
  // and its pose is set.
  BeginBuild();
  auto copyTree = [&](auto& self, const GameObject& from, Transform* into) -> GameObject& {
    GameObject& to = CreateObject(from.name, scene);
    to.SetTag(from.tag_);
    to.layer = from.layer;
    to.activeSelf_ = from.activeSelf_;
    if (into != nullptr) {
      scene->RemoveRoot(to);  // CreateObject listed it last, as a root
      // Linked by hand instead of through SetParent, which would recompute world poses and run
      // OnParentChanged for every copied child.
      to.transform_.parent = into;
      into->children.push_back(&to.transform_);
    }
    to.transform_.SetLocalPosition(from.transform_.LocalPosition());
    to.transform_.SetLocalRotation(from.transform_.LocalRotation());
    to.transform_.SetLocalScale(from.transform_.LocalScale());
    map.emplace_back(&from, &to);
    for (const auto& c : from.components) {
      if (c->IsDestroying()) continue;
      std::unique_ptr<Component> copy = c->Type().copy(*c);
      if (copy == nullptr) {
        Log::Error("Instantiate: component " + std::string(c->Type().name) + " on " + from.name + " cannot be copied");
        continue;
      }
      Component& attached = to.Attach(std::move(copy), c->Type());
      map.emplace_back(c.get(), &attached);
      copies.push_back(&attached);
    }
    for (const Transform* child : from.transform_.children) self(self, child->Owner(), &to.transform_);
    return to;
  };
  GameObject& root = copyTree(copyTree, source, parent);
  RefRemapper remapper(map);
  // Needs the complete map, since a component may refer to one that is copied later in the tree.
  for (Component* c : copies) c->VisitFields(remapper);
  if (parent != nullptr) {
    root.transform_.SetPositionAndRotation(position, rotation);
  } else {
    root.transform_.SetLocalPosition(position);
    root.transform_.SetLocalRotation(rotation);
  }
  EndBuild();
  return root;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject& object, float delay) {
  if (object.destroying) return;
  // Without a delay the object is marked now and freed at the end of the frame. With one it keeps
  // running: a delay of 2 asked for at game time 10 falls due at 12, and a time scale of 0 holds
  // it back.
  if (delay <= 0.0f) MarkDestroying(object);
  pendingDestroys.push_back({&object, object.Id(), time.time + std::max(delay, 0.0f), true});
}

void World::Destroy(Component& component, float delay) {
  if (component.destroying) return;
  if (delay <= 0.0f) MarkDestroying(component);
  pendingDestroys.push_back({&component, component.Id(), time.time + std::max(delay, 0.0f), false});
}

void World::MarkDestroying(GameObject& object) {
  object.destroying = true;
  // The object has no guard here, but components already marked return early, so marking twice
  // does not repeat their clean-up.
  for (const auto& c : object.components) MarkDestroying(*c);
  for (Transform* child : object.transform_.Children()) MarkDestroying(child->Owner());
}

void World::MarkDestroying(Component& component) {
  if (component.destroying) return;
  component.destroying = true;
  component.OnDestroyRequested();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    // enableCalled stays true although the behaviour has left the lists, which is how TearDown
    // knows that OnDisable is still owed.
    if (b->enableCalled) Unregister(*b);
    routines_.StopAll(b);
    invokes_->CancelAll(b);
  }
}

void World::RunDestroys() {
  // Destroying may queue more (OnDestroy destroying others); those wait for the next frame.
  size_t n = pendingDestroys.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    // A copy, because callbacks may queue more destroys and reallocate the vector.
    PendingDestroy p = pendingDestroys[i];
    // Skips entries whose target went earlier, for instance with its parent or through a second
    // Destroy call.
    if (!Object::IsAlive(p.id)) continue;
    if (p.dueTime > time.time) {
      // Entries not yet due move to the front. If only the second of three is kept, it goes to
      // slot 0 and slots 1 and 2 are erased; requests added meanwhile sit from slot 3 on and
      // survive.
      pendingDestroys[kept++] = p;
      continue;
    }
    if (p.isObject) {
      auto& o = static_cast<GameObject&>(*p.target);
      MarkDestroying(o);
      DestroyNow(o);
    } else {
      auto& c = static_cast<Component&>(*p.target);
      MarkDestroying(c);
      DestroyComponentNow(c);
    }
  }
  pendingDestroys.erase(pendingDestroys.begin() + static_cast<long>(kept),
                        pendingDestroys.begin() + static_cast<long>(n));
}

void World::TearDown(Behaviour& b) {
  // OnDisable goes only to behaviours that were enabled, and OnDestroy only to those that woke, so
  // each closing call has its opening one.
  if (b.enableCalled && (b.callbacks & kOnDisable)) Guarded(b, "OnDisable", [&b] { b.OnDisable(); });
  b.enableCalled = false;
  if (b.awoken && (b.callbacks & kOnDestroy)) Guarded(b, "OnDestroy", [&b] { b.OnDestroy(); });
  // The callbacks above may have queued the behaviour again, and no pointer to it may stay in the
  // queue once it is freed.
  std::replace(startQueue.begin(), startQueue.end(), &b, static_cast<Behaviour*>(nullptr));
}

void World::DestroyComponentNow(Component& component) {
  if (auto* b = dynamic_cast<Behaviour*>(&component)) TearDown(*b);
  GameObject& owner = *component.owner;
  auto& list = owner.components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it == list.end()) return;
  // methodTables runs parallel to components, so the same position goes from both. It goes first
  // because erasing from the list invalidates `it`.
  owner.methodTables.erase(owner.methodTables.begin() + (it - list.begin()));
  list.erase(it);
}

void World::DestroyNow(GameObject& object) {
  // Children go first, so a parent's OnDestroy sees none of them half-destroyed.
  while (!object.transform_.children.empty()) DestroyNow(object.transform_.children.back()->Owner());
  for (const auto& c : object.components) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) TearDown(*b);
  }
  // Must come before Detach, which sets the parent to null and would make a child look like a
  // root.
  if (object.transform_.parent == nullptr) RemoveFromScene(object);
  object.transform_.Detach();
  RemoveFromTagIndex(object);
  size_t index = object.storageIndex;
  // Fills the gap with the last object instead of shifting the rest: with five objects, destroying
  // index 1 moves the one at index 4 there and updates its storageIndex. The pop then frees the
  // destroyed object.
  if (index != objects.size() - 1) {
    std::swap(objects[index], objects.back());
    objects[index]->storageIndex = index;
  }
  objects.pop_back();
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform_.Root().Owner();
  if (root.scene_ == survivors.get() || root.scene_ == nullptr) return;
  // Must come before SetTreeScene, because the scene to leave is found through scene_. The whole
  // tree moves, even when the call names a child.
  RemoveFromScene(root);
  SetTreeScene(root, survivors.get());
  survivors->AddRoot(root);
}

// ---------------------------------------------------------------- lookups

void World::AddToTagIndex(GameObject& object) {
  auto bucket = tagIndex.find(object.tag_);
  if (bucket == tagIndex.end()) bucket = tagIndex.emplace(object.tag_, std::vector<GameObject*>{}).first;
  object.tagSlot = bucket->second.size();
  bucket->second.push_back(&object);
}

void World::RemoveFromTagIndex(GameObject& object) {
  std::vector<GameObject*>& bucket = tagIndex.find(object.tag_)->second;
  GameObject* last = bucket.back();
  // The last entry takes the freed slot, so removal needs no search but changes the bucket's
  // order. If the object is itself last, it is written over itself and popped.
  bucket[object.tagSlot] = last;
  last->tagSlot = object.tagSlot;
  bucket.pop_back();
}

void World::OnTagChanged(GameObject& object, std::string_view tag) {
  // The bucket is found through the old tag, so removal must happen before tag_ changes.
  RemoveFromTagIndex(object);
  object.tag_ = tag;
  AddToTagIndex(object);
}

size_t World::WalkedSceneOrder(const Scene* scene) const {
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].get() == scene) return i;
  }
  // Loaded scenes rank by position and the survivors after them. With three scenes the survivors
  // get 3, and anything else gets 4, which IsWalked rejects.
  return scene == survivors.get() ? scenes.size() : scenes.size() + 1;
}

bool World::IsWalked(const GameObject& object) const {
  if (WalkedSceneOrder(object.scene_) > scenes.size()) return false;  // a template, or a scene not loaded
  for (const Transform* t = &object.transform_; t != nullptr; t = t->Parent()) {
    const GameObject& o = t->Owner();
    if (o.destroying || !o.activeSelf_) return false;
  }
  return true;
}

namespace {

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) ++depth;
  return depth;
}

}  // namespace

// Gives the order of a walk through scenes, roots and children, parent first, without doing the
// walk. Both objects must pass IsWalked for the scene ranks to mean anything.
bool World::WalkOrderBefore(const GameObject& a, const GameObject& b) const {
  if (a.scene_ != b.scene_) return WalkedSceneOrder(a.scene_) < WalkedSceneOrder(b.scene_);
  // Lift the deeper one to the other's depth: a parent comes before everything below it.
  const int depthA = Depth(a.transform_);
  const int depthB = Depth(b.transform_);
  const Transform* x = &a.transform_;
  const Transform* y = &b.transform_;
  // At most one of these loops runs: for depths 3 and 1, x climbs two levels and y stays.
  for (int d = depthA; d > depthB; --d) x = x->Parent();
  for (int d = depthB; d > depthA; --d) y = y->Parent();
  // One object is above the other, or they are the same; equal depths then give false, as
  // std::sort requires.
  if (x == y) return depthA < depthB;
  // Then both up to the children of their nearest common parent, or to two roots.
  while (x->Parent() != y->Parent()) {
    x = x->Parent();
    y = y->Parent();
  }
  // A root's index is its place in the scene's list, gaps from removed roots included.
  if (x->Parent() == nullptr) return x->Owner().rootIndex < y->Owner().rootIndex;
  const std::vector<Transform*>& siblings = x->Parent()->Children();
  return std::find(siblings.begin(), siblings.end(), x) < std::find(siblings.begin(), siblings.end(), y);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto bucket = tagIndex.find(tag);
  if (bucket == tagIndex.end()) return nullptr;
  GameObject* first = nullptr;
  for (GameObject* o : bucket->second) {
    // Bucket order says nothing about scene order, so every match is compared; keeping the
    // earliest costs less than sorting them all.
    if (IsWalked(*o) && (first == nullptr || WalkOrderBefore(*o, *first))) first = o;
  }
  return first;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  auto bucket = tagIndex.find(tag);
  if (bucket == tagIndex.end()) return;
  // Results are added behind what the caller already had in `out`, and only the new part is
  // sorted.
  const size_t begin = out.size();
  for (GameObject* o : bucket->second) {
    if (IsWalked(*o)) out.push_back(o);
  }
  if (out.size() - begin > 1) {
    std::sort(out.begin() + static_cast<long>(begin), out.end(),
              [this](const GameObject* a, const GameObject* b) { return WalkOrderBefore(*a, *b); });
  }
}

// With a slash, the first part names a root and Transform::Find follows the rest: "A/B/C" looks
// for "B/C" under each root called A until one has it. Without a slash, the name may belong to an
// object at any depth.
GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    auto tryScene = [&](const Scene& s) {
      for (GameObject* root : s.RootObjects()) {
        if (root->destroying || root->name != rootName) continue;
        if (Transform* t = root->transform_.Find(nameOrPath.substr(slash + 1))) {
          found = &t->Owner();
          return;
        }
      }
    };
    for (const auto& s : scenes) {
      if (found == nullptr) tryScene(*s);
    }
    if (found == nullptr) tryScene(*survivors);
    // Transform::Find ignores active state, so a match that is inactive is turned into null here.
    return found != nullptr && found->activeInHierarchy() ? found : nullptr;
  }
  GameObject* found = nullptr;
  ForEachLiveObject(false, [&](GameObject& o) {
    if (o.name == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

// ---------------------------------------------------------------- scenes

void World::SetSceneSource(SceneSource* source) { sceneSource = source; }

void World::SetBuildOrder(std::vector<std::string> sceneNames) { buildOrder = std::move(sceneNames); }

Scene* World::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes) {
    if (s->name == name) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes) out.push_back(s.get());
  return out;
}

void World::LoadScene(std::string_view name, LoadSceneMode mode) {
  // Only queued: the scene changes at the end of a frame, so callbacks running now keep their
  // objects until then.
  sceneRequests.push_back({std::string(name), mode, nullptr, false, time.frameCount});
}

void World::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build order has " +
               std::to_string(buildOrder.size()) + " scenes");
    return;
  }
  LoadScene(buildOrder[static_cast<size_t>(buildIndex)], mode);
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
  auto async = std::make_shared<AsyncLoad>();
  async->sceneName = std::string(name);
  // Ready one frame later: the load "runs in the background" for a frame, then finishes here.
  sceneRequests.push_back({std::string(name), LoadSceneMode::Additive, async, false, time.frameCount + 1});
  return async;
}

void World::UnloadScene(std::string_view name) {
  sceneRequests.push_back({std::string(name), LoadSceneMode::Single, nullptr, true, time.frameCount});
}

void World::RunSceneRequests() {
  std::vector<SceneRequest> due;
  std::vector<SceneRequest> later;
  // Split before any request runs, so loads asked for by Awake or scene events join the new queue
  // and wait for a later frame. An async load asked for in frame 7 has readyFrame 8 and stays in
  // `later` until then.
  for (auto& r : sceneRequests) (r.readyFrame <= time.frameCount ? due : later).push_back(std::move(r));
  sceneRequests = std::move(later);
  for (auto& r : due) {
    if (r.unload) {
      if (Scene* s = GetSceneByName(r.name)) {
        UnloadSceneNow(*s);
      } else {
        Log::Error("UnloadScene: scene '" + r.name + "' is not loaded");
      }
      continue;
    }
    if (r.async != nullptr) r.async->progress = 0.9f;
    BuildScene(r.name, r.mode);
    if (r.async != nullptr) {
      r.async->progress = 1.0f;
      r.async->isDone = true;
    }
  }
}

bool World::LoadSceneNow(std::string_view name, LoadSceneMode mode) { return BuildScene(std::string(name), mode); }

bool World::BuildScene(const std::string& name, LoadSceneMode mode) {
  // Checked before anything is unloaded, so asking for an unknown scene leaves the loaded ones
  // untouched.
  if (sceneSource == nullptr || !sceneSource->HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build order or the content");
    return false;
  }
  if (mode == LoadSceneMode::Single) {
    while (!scenes.empty()) UnloadSceneNow(*scenes.back());
  }
  auto it = std::find(buildOrder.begin(), buildOrder.end(), name);
  // A scene the source knows but the build order does not list still loads, with index -1.
  int index = it == buildOrder.end() ? -1 : static_cast<int>(it - buildOrder.begin());
  scenes.push_back(std::make_unique<Scene>(name, index));
  Scene& scene = *scenes.back();
  // Objects made while the scene builds and wakes land in it; an additive load then gives the
  // active scene back.
  Scene* previousActive = mode == LoadSceneMode::Additive ? activeScene : nullptr;
  activeScene = &scene;
  BeginBuild();
  const bool built = sceneSource->Build(name, scene, *this);
  scene.loaded = built;
  // Runs while the build is still open: the dead ids make EndBuild pass over the objects, so no
  // Awake runs in a scene that failed.
  if (!built) RemoveScene(scene);  // what it made goes before it wakes
  EndBuild();
  if (previousActive != nullptr) activeScene = previousActive;
  if (!built) {
    Log::Error("Scene '" + name + "' couldn't be loaded: its content has faults");
    sceneLoadFailed.Raise(name);
    return false;
  }
  // Raised after EndBuild, so handlers find the scene's active objects already awake.
  sceneLoaded.Raise(scene, mode);
  return true;
}

void World::UnloadSceneNow(Scene& scene) {
  // Copied because RemoveScene frees the scene, and the event still needs its name.
  std::string name = scene.name;
  RemoveScene(scene);
  sceneUnloaded.Raise(name);
}

void World::RemoveScene(Scene& scene) {
  std::vector<GameObject*> roots = scene.RootObjects();
  for (GameObject* root : roots) {
    if (!Object::IsAlive(root->Id())) continue;
    // The whole tree is marked before any of it is freed, so an OnDestroy that looks at its
    // relatives sees them as going too.
    MarkDestroying(*root);
    DestroyNow(*root);
  }
  scene.loaded = false;
  // Noted before the erase, which frees the scene. The first scene left then becomes active, or
  // none if that was the last.
  bool wasActive = activeScene == &scene;
  std::erase_if(scenes, [&](const auto& s) { return s.get() == &scene; });
  if (wasActive) activeScene = scenes.empty() ? nullptr : scenes.front().get();
}

}  // namespace engine

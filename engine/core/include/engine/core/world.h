#pragma once
// The world: every live object, the loaded scenes, the clocks and the frame loop.
//
// One frame, in this order (World::Frame):
//  1. the clocks advance by the frame's game time (capped at maximumDeltaTime);
//  2. the fixed steps owed by the elapsed game time, each: Start for components not yet
//     started, FixedUpdate, the physics hooks (step, contact and trigger callbacks), routines
//     waiting for the fixed step;
//  3. input hooks; Start for components created since; Update; routines and delayed calls
//     that are due; animation hooks; LateUpdate (for those that existed before Update); tween
//     hooks;
//  4. end of frame: deferred destruction, requested scene loads, end-of-frame hooks (the
//     preference flush).
// A walk over components, routines or timers covers what existed when it began; what is added
// during the walk runs from the next frame on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform_watcher.h"

namespace engine {

class InvokeScheduler;

enum class LoadSceneMode { Single, Additive };

// Progress of a background scene load; done once the scene is in the world.
struct AsyncLoad {
  std::string sceneName;
  bool isDone = false;
  float progress = 0.0f;
};

// Where the loop calls engine systems that live above the core (physics, input, animation,
// tweens, the preference flush at the end of the frame). Hooks run in the order they were added.
enum class LoopPhase { Physics, Input, Animation, Tweens, EndOfFrame };

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code talks to; the most recently created one that still lives.
  static World& Current();
  static bool HasCurrent();

  // --- the loop ---
  // Runs one frame that took `realDelta` seconds of real time.
  void Frame(double realDelta);
  TimeState time;
  WallClock& wallClock() const { return *wallClock_; }
  // Not owned; nullptr restores the system clock.
  void SetWallClock(WallClock* clock);

  using HookFn = void (*)(void* self, World& world);
  void AddHook(LoopPhase phase, void* self, HookFn fn);
  void RemoveHooks(void* self);

  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return *invokes_; }

  // --- objects ---
  // A new root object in the active scene (or in `scene`), live at once.
  GameObject& CreateObject(std::string name, Scene* scene = nullptr);
  // A template root: belongs to no scene, never gets callbacks, copied by Instantiate.
  GameObject& CreateTemplate(std::string name);
  // Copies a template (or any object) with its children and components; internal references
  // point at the copies. The copy is created, enabled and placed in the parent's scene (or the
  // active scene), at the world pose `position`, `rotation`.
  GameObject& Instantiate(const GameObject& source, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // The same, keeping the source's local pose, now relative to `parent`.
  GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` seconds of game time. Callbacks stop at once.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);
  // Keeps a root object (and its children) across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  // Counts the SetParent calls that moved an object, for systems that cache what hangs below what.
  uint64_t ReparentCount() const { return reparentCount; }
  // The system told of changes to the transforms it watches (Transform::Watch); one per world.
  void SetTransformWatcher(const TransformWatcher& watcher) { transformWatcher_ = watcher; }
  const TransformWatcher& transformWatcher() const { return transformWatcher_; }

  // While a build is open, new components are not created (Awake) or enabled; EndBuild does
  // that for every object made since, in order. Scene sources and template copies use this.
  void BeginBuild();
  void EndBuild();

  // First active component of T in the loaded scenes (scene order, then depth-first), or nullptr.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachLiveObject(includeInactive, [&found](GameObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    ForEachLiveObject(includeInactive, [&out](GameObject& o) {
      o.GetComponents(out);
      return true;
    });
  }
  // The first active object with that tag in the same order, or nullptr; the objects carrying
  // it are kept by tag, so this costs time in their number rather than in the world's size.
  GameObject* FindWithTag(std::string_view tag) const;
  // Appends every active object with that tag, in the order of FindObjectsOfType.
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // First active object with that name, or a "/"-path from a root.
  GameObject* Find(std::string_view nameOrPath) const;

  // --- scenes ---
  void SetSceneSource(SceneSource* source);  // not owned
  SceneSource* GetSceneSource() const { return sceneSource; }
  void SetBuildOrder(std::vector<std::string> sceneNames);
  const std::vector<std::string>& BuildOrder() const { return buildOrder; }
  // Requested loads happen at the end of the frame. A scene the source does not know is logged
  // as an error and ignored.
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Additive load that completes on a later frame, on the main thread.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  void UnloadScene(std::string_view name);
  // Loads a scene now, outside the loop (start-up and tests); false when it could not be.
  bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  Scene* GetActiveScene() const { return activeScene; }
  void SetActiveScene(Scene& scene) { activeScene = &scene; }
  Scene* GetSceneByName(std::string_view name) const;
  // Loaded scenes in load order (the survivors' scene is not among them).
  std::vector<Scene*> LoadedScenes() const;
  // The objects kept across scene loads (DontDestroyOnLoad), as a scene of their own.
  const Scene& SurvivorScene() const { return *survivors; }

  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<std::string_view> sceneUnloaded;
  // A scene the source could not build (its content has faults): nothing of it is kept, and
  // this is raised instead of sceneLoaded, with the scene's name.
  Event<std::string_view> sceneLoadFailed;

  // --- internals used by GameObject and Behaviour ---
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnBehaviourEnabledChanged(Behaviour& behaviour);
  void OnParentChanged(GameObject& object);
  void OnTagChanged(GameObject& object, std::string_view tag);

private:
  struct Hook {
    LoopPhase phase;
    void* self;
    HookFn fn;
  };
  struct PendingDestroy {
    Object* target;  // GameObject or Component
    ObjectId id;
    double dueTime;
    bool isObject;
  };
  struct SceneRequest {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncLoad> async;
    bool unload;
    long readyFrame;
  };
  // Behaviours of one callback kind, in registration order; nullptr marks a removed slot.
  struct CallbackList {
    std::vector<Behaviour*> items;
    bool dirty = false;
    void Add(Behaviour* b) { items.push_back(b); }
    void Remove(Behaviour* b);
    void Compact();
  };

  template <class Fn>
  void ForEachLiveObject(bool includeInactive, Fn&& fn) const;
  template <class Fn>
  static bool WalkTree(GameObject& object, bool includeInactive, Fn& fn);
  // The tag index: every object (templates included) under its tag, in no particular order.
  void AddToTagIndex(GameObject& object);
  void RemoveFromTagIndex(GameObject& object);
  // Whether ForEachLiveObject (without inactive ones) reaches `object`: it is in a loaded scene
  // or among the survivors, and neither it nor a parent is inactive or being destroyed.
  bool IsWalked(const GameObject& object) const;
  // Whether that walk reaches `a` before `b`; both must be walked.
  bool WalkOrderBefore(const GameObject& a, const GameObject& b) const;
  size_t WalkedSceneOrder(const Scene* scene) const;

  void RunHooks(LoopPhase phase);
  void RunStarts();
  void FixedStep();
  void EndOfFrame();
  void RunDestroys();
  void RunSceneRequests();
  bool BuildScene(const std::string& name, LoadSceneMode mode);
  void UnloadSceneNow(Scene& scene);
  // Destroys the scene's objects at once and drops it from the loaded scenes.
  void RemoveScene(Scene& scene);

  void Register(Behaviour& b);
  void Enable(Behaviour& b);
  // The counterpart of Enable: out of the callback lists, then OnDisable.
  void Disable(Behaviour& b);
  void Unregister(Behaviour& b);
  // Awake once, then OnEnable if the component is an enabled behaviour on an active object.
  void Wake(Component& c);
  void Awaken(GameObject& object);
  void RefreshActive(GameObject& object, bool parentActive);
  // Stops callbacks, routines and delayed calls at once; the object goes at the end of a frame.
  void MarkDestroying(GameObject& object);
  void MarkDestroying(Component& component);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  // The last callbacks of a behaviour that goes: OnDisable if it was enabled, OnDestroy if it woke.
  void TearDown(Behaviour& b);
  // A new object in `objects`, in no scene yet.
  GameObject& NewObject(std::string name);
  void AddToScene(GameObject& object, Scene* scene);
  Scene& EnsureActiveScene();
  void RemoveFromScene(GameObject& object);
  // The scene that lists `object` while it is a root: its own, or the templates'.
  Scene& RootScene(const GameObject& object);
  // Puts `top` and everything below it in `scene` (nullptr for templates).
  static void SetTreeScene(GameObject& top, Scene* scene);

  std::vector<std::unique_ptr<GameObject>> objects;  // every object, templates included
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagIndex;
  std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes, load order
  std::unique_ptr<Scene> survivors;            // objects kept across loads
  std::unique_ptr<Scene> templates;            // template roots
  Scene* activeScene = nullptr;
  SceneSource* sceneSource = nullptr;
  std::vector<std::string> buildOrder;

  CallbackList updates, fixedUpdates, lateUpdates;
  std::vector<Behaviour*> startQueue;
  std::vector<PendingDestroy> pendingDestroys;
  std::vector<SceneRequest> sceneRequests;
  // Objects made inside an open build, with their ids: one destroyed meanwhile is skipped
  // rather than looked for in this list, which a build left open (validation) keeps growing.
  std::vector<std::pair<GameObject*, ObjectId>> building;
  int buildDepth = 0;
  Ticks fixedAccumulator = 0;  // game time owed to fixed steps
  uint64_t reparentCount = 0;
  TransformWatcher transformWatcher_;
  std::vector<Hook> hooks;

  RoutineScheduler routines_;
  std::unique_ptr<InvokeScheduler> invokes_;  // internal to the core
  SystemWallClock systemClock;
  WallClock* wallClock_ = &systemClock;
  World* previous = nullptr;  // the world that was current before this one
};

// Shorthands on the current world, for game code.
inline void Destroy(GameObject& object, float delay = 0.0f) { World::Current().Destroy(object, delay); }
inline void Destroy(Component& component, float delay = 0.0f) { World::Current().Destroy(component, delay); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}

template <class Fn>
void World::ForEachLiveObject(bool includeInactive, Fn&& fn) const {
  auto walkScene = [&](const Scene& scene) {
    for (GameObject* root : scene.RootObjects()) {
      if (!WalkTree(*root, includeInactive, fn)) return false;
    }
    return true;
  };
  for (const auto& scene : scenes) {
    if (!walkScene(*scene)) return;
  }
  walkScene(*survivors);
}

template <class Fn>
bool World::WalkTree(GameObject& object, bool includeInactive, Fn& fn) {
  if (object.IsDestroying()) return true;
  if (!includeInactive && !object.activeSelf()) return true;
  if (!fn(object)) return false;
  for (Transform* child : object.transform().Children()) {
    if (!WalkTree(child->Owner(), includeInactive, fn)) return false;
  }
  return true;
}

}  // namespace engine

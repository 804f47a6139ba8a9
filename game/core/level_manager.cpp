/*
 * Turns the selected mode and level into added scenes and placed objects. Start copies the
 * selection into currentMode and currentLevel; the player start lookup and both placement calls
 * find their table entry through these two fields, so they follow the selection only after Start
 * has run. FindLevel does the bounds check for all of them, and its null makes them add, place or
 * return nothing.
 */
#include "game/core/level_manager.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/field_visitor.h"
#include "engine/core/world.h"
#include "game/core/application_controller.h"
#include "game/core/data_controller.h"

namespace game {
namespace {

// Copies templates[i] at the pose of positions[i], for every i; unequal lists log `mismatch`.
void Place(const std::vector<engine::Ref<engine::GameObject>>& templates,
           const std::vector<engine::Ref<engine::GameObject>>& positions, const char* mismatch) {
  // Checked before the first copy is made, so 3 templates with 2 positions create no object at all
  // rather than two.
  if (templates.size() != positions.size()) {
    engine::Log::Error(mismatch);
    return;
  }
  engine::World& world = engine::World::Current();
  for (size_t i = 0; i < templates.size(); ++i) {
    engine::GameObject* source = templates[i].Get();
    engine::GameObject* position = positions[i].Get();
    // Only this pair is skipped; later pairs keep their index and are still placed.
    if (source == nullptr || position == nullptr) {
      engine::Log::Error("LevelManager: entry " + std::to_string(i) + " has no " +
                         (source == nullptr ? "template" : "position") + "; nothing is placed there");
      continue;
    }
    world.Instantiate(*source, position->transform().Position(), position->transform().Rotation());
  }
}

}  // namespace

void LevelManager::Start() {
  currentMode = DataController::lastSelectedGameMode();
  currentLevel = ApplicationController::SelectedLevel;
  // A level outside the table adds no scene; the gameplay scene goes on without it.
  const Levels* level = FindLevel(currentMode, currentLevel);
  if (level == nullptr) return;
  // Any other scene would replace the level's frame or, being Gameplay itself, add one more
  // gameplay scene each time the added one starts.
  if (!IsControlTypeScene(level->levelScene)) {
    engine::Log::Error("LevelManager: level " + std::to_string(currentLevel) + " of mode " +
                       std::to_string(currentMode) + " names levelScene " + std::string(SceneName(level->levelScene)) +
                       ", not a control-type scene; no scene is added");
    return;
  }
  engine::World& world = gameObject().world();
  world.LoadScene(static_cast<int>(level->levelScene), engine::LoadSceneMode::Additive);
  if (!level->layoutScene.empty()) world.LoadScene(level->layoutScene, engine::LoadSceneMode::Additive);
}

const Levels* LevelManager::FindLevel(int mode, int level) const {
  // The sign is tested before the cast to size_t, where -1 would become a huge index. With 5
  // modes, 0 to 4 pass and 5 gives null.
  if (mode < 0 || mode >= static_cast<int>(modesLevels.size())) return nullptr;
  const std::vector<Levels>& levels = modesLevels[static_cast<size_t>(mode)].levels;
  if (level < 0 || level >= static_cast<int>(levels.size())) return nullptr;
  // Points into modesLevels itself, so the result must not be kept across a change to these
  // vectors.
  return &levels[static_cast<size_t>(level)];
}

int LevelManager::LevelCount(Modes mode) const {
  // A negative mode wraps to a very large size_t and fails the size test, so it yields 0 without a
  // sign check.
  const auto index = static_cast<size_t>(mode);
  return index < modesLevels.size() ? static_cast<int>(modesLevels[index].levels.size()) : 0;
}

engine::Transform* LevelManager::playerPosition() const {
  const Levels* level = FindLevel(currentMode, currentLevel);
  engine::GameObject* start = level != nullptr ? level->playerPosition.Get() : nullptr;
  return start != nullptr ? &start->transform() : nullptr;
}

void LevelManager::InitializeEnemies() {
  const Levels* level = FindLevel(currentMode, currentLevel);
  // With the flag off the lists are not even compared, so unequal ones log nothing. No placement
  // is remembered: a second call adds a second set.
  if (level == nullptr || !level->enemiesInLevel) return;
  Place(level->enemiesPrefabs, level->enemyPositions, "Enemies prefabs and positions not equal..!");
}

void LevelManager::InitializeFriendlies() {
  const Levels* level = FindLevel(currentMode, currentLevel);
  if (level == nullptr || !level->friendliesInLevel) return;
  Place(level->friendliesPrefabs, level->friendliesPositions, "Friendlies prefabs and positions are not equal..!");
}

void LevelManager::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "modesLevels", modesLevels);
  engine::Visit(v, "currentMode", currentMode);
  engine::Visit(v, "currentLevel", currentLevel);
}

}  // namespace game

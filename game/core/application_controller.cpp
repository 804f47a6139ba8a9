/*
 * Forwards the selections to DataController, so each read and write goes straight through to it.
 */
#include "game/core/application_controller.h"

#include "game/core/data_controller.h"

namespace game {

int ApplicationController::SelectedGameMode() { return DataController::lastSelectedGameMode(); }
void ApplicationController::SelectedGameMode(int mode) { DataController::lastSelectedGameMode(mode); }
int ApplicationController::LastSelectedLevel() { return DataController::lastSelectedLevel(); }
// Stored under the game mode selected at the time of the call, so when both change, the mode must
// be set first.
void ApplicationController::LastSelectedLevel(int level) { DataController::lastSelectedLevel(level); }
int ApplicationController::SelectedInventoryItem() { return DataController::lastSelectedInventoryItem(); }
void ApplicationController::SelectedInventoryItem(int item) { DataController::lastSelectedInventoryItem(item); }

}  // namespace game

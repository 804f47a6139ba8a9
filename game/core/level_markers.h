#pragma once
// Components that level scenes carry but that hold and do nothing; registered so scenes can
// name them.
#include "engine/core/component.h"

namespace game {

class CheckPointManager : public engine::Behaviour {};

class CreatedAssets : public engine::Behaviour {};

}  // namespace game

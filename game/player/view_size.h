#pragma once
// Eases an orthographic view towards a size, a tenth of the way per 1/100 s of frame time.
#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace game {

inline void EaseViewSize(engine::Camera& camera, float target) {
  const float t = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
  camera.orthographicSize += (target - camera.orthographicSize) * t;
}

}  // namespace game

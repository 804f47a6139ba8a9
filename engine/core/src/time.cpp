#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

float Time::deltaTime() {
  const TimeState& t = World::Current().time;
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return World::Current().time.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::Current().time.fixedDeltaTime; }
double Time::time() {
  const TimeState& t = World::Current().time;
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return World::Current().time.unscaledTime; }
float Time::timeScale() { return World::Current().time.timeScale; }
void Time::SetTimeScale(float scale) { World::Current().time.timeScale = scale < 0.0f ? 0.0f : scale; }
long Time::frameCount() { return World::Current().time.frameCount; }

}  // namespace engine

#pragma once
// A timeline director: plays a cutscene's time line of `duration` seconds (game time). With
// playOnAwake it plays from the beginning each time its object is activated; deactivating it
// stops it. What the time line moves is authored on its objects (tweens, animators).
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

// What the director does at the end of its time line.
enum class DirectorWrapMode { Hold, Loop, None };  // None: stops and rewinds

class PlayableDirector : public Behaviour {
public:
  float duration = 0.0f;  // play length [s]
  bool playOnAwake = true;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

  void Play();  // from the beginning
  void Pause();
  void Resume();
  void Stop();
  bool IsPlaying() const { return playing; }
  double time() const { return time_; }  // [s] into the time line

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

private:
  bool playing = false;
  double time_ = 0.0;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::DirectorWrapMode> {
  static constexpr std::string_view names[] = {"Hold", "Loop", "None"};
  static constexpr int values[] = {0, 1, 2};
};

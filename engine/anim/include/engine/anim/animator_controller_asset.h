#pragma once
// An animation state machine as a content asset (content/assets/<id>.json), shared by every
// Animator that names it. The fields mirror AnimatorController; an exit time is written as
// "hasExitTime" plus "exitTime", an event's argument as "argumentKind" plus the value field of
// that kind ("floatArgument", "intArgument", "stringArgument").
#include <memory>

#include "engine/anim/animator_controller.h"
#include "engine/content/asset.h"

namespace engine {

struct CompiledController;

class AnimatorControllerAsset : public Asset {
public:
  // States play at speeds within ±kMaxStateSpeed and last at least kMinStateLength [s]: beyond
  // that, normalised time runs away (an animator would step through billions of loops a frame).
  static constexpr float kMaxStateSpeed = 100.0f;
  static constexpr float kMinStateLength = 0.001f;

  AnimatorController controller;
  void VisitFields(FieldVisitor& v) override;
  void CheckFields(std::vector<AssetFieldFault>& faults) const override;

  // The controller checked and resolved once, shared by every Animator playing it; compiled on
  // first use, so `controller` must not change after that.
  std::shared_ptr<const CompiledController> Compiled() const;

private:
  mutable std::shared_ptr<const CompiledController> compiled;
};

}  // namespace engine

/*
 * Visits a model's parts and poses as named fields, looks up the pose for an animator state and
 * reports unusable swing scales.
 */
#include "engine/render/model.h"

#include "engine/core/field_visitor.h"

namespace engine {

void ModelPart::VisitFields(FieldVisitor& v) {
  Visit(v, "bone", bone);
  Visit(v, "mesh", mesh);
  Visit(v, "position", position);
  Visit(v, "rotation", rotation);
  Visit(v, "scale", scale);
  Visit(v, "color", color);
}

void ModelBonePose::VisitFields(FieldVisitor& v) {
  Visit(v, "bone", bone);
  Visit(v, "rotation", rotation);
  Visit(v, "position", position);
  Visit(v, "swing", swing);
  Visit(v, "phase", phase);
}

void ModelPose::VisitFields(FieldVisitor& v) {
  Visit(v, "state", state);
  Visit(v, "swingParameter", swingParameter);
  Visit(v, "swingFull", swingFull);
  Visit(v, "bones", bones);
}

// The first match wins when two poses name the same state. The pointer is into `poses`, so it
// lasts only until that list changes.
const ModelPose* Model::PoseFor(std::string_view state) const {
  for (const ModelPose& pose : poses) {
    if (pose.state == state) return &pose;
  }
  return nullptr;
}

void Model::VisitFields(FieldVisitor& v) {
  Visit(v, "parts", parts);
  Visit(v, "poses", poses);
}

void Model::CheckFields(std::vector<AssetFieldFault>& faults) const {
  for (size_t k = 0; k < poses.size(); ++k) {
    // Negating the comparison also catches NaN, which `<= 0` would let through.
    if (!(poses[k].swingFull > 0.0f)) {
      // The path counts from 0: the second pose is reported as /poses/1/swingFull.
      faults.push_back({"/poses/" + std::to_string(k) + "/swingFull",
                        "expected a parameter value above 0 at which the swing is whole, got " +
                            std::to_string(poses[k].swingFull)});
    }
  }
}

}  // namespace engine

#pragma once
// A composed model: primitive parts hung from the bones of a skeleton (soldiers), posed by the
// state its animator plays. A skinned mesh renderer names it; each part follows the bone of its
// name below the renderer's root bone (no bone: the renderer's object). A pose names an animator
// state and turns bones away from their authored rotation, some of them swinging back and forth
// once per loop of the state (a walk), the swing scaled by a float parameter of the animator.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/asset.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct ModelPart {
  std::string bone;  // empty: the renderer's own object
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Vec3 position{0.0f};  // within the bone [m]
  Quat rotation = kIdentity;
  Vec3 scale{1.0f};
  Vec4 color{1.0f};  // multiplies the material's colour

  void VisitFields(FieldVisitor& v);
};

struct ModelBonePose {
  std::string bone;
  Quat rotation = kIdentity;  // after the bone's own rotation
  Vec3 position{0.0f};        // added to the bone's own position [m]
  Vec3 swing{0.0f};           // Euler amplitude of the swing [degrees]
  float phase = 0.0f;         // of the swing, in loops (0.5: opposite to 0)

  void VisitFields(FieldVisitor& v);
};

struct ModelPose {
  std::string state;           // the animator state it is shown in
  std::string swingParameter;  // scales the swings by parameter / swingFull, 0..1; empty: 1
  float swingFull = 1.0f;
  std::vector<ModelBonePose> bones;

  void VisitFields(FieldVisitor& v);
};

class Model : public Asset {
public:
  std::vector<ModelPart> parts;
  std::vector<ModelPose> poses;

  // The pose shown in `state`, or nullptr (the bones keep their authored rotations).
  const ModelPose* PoseFor(std::string_view state) const;

  void VisitFields(FieldVisitor& v) override;
  void CheckFields(std::vector<AssetFieldFault>& faults) const override;
};

}  // namespace engine

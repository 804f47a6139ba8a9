#pragma once
// A line through points (tracers), its width and colour running from start to end.
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
  std::vector<Vec3> positions;  // world points, or the object's local ones when !useWorldSpace
  bool useWorldSpace = true;
  float startWidth = 1.0f;  // [m]
  float endWidth = 1.0f;    // [m]
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f};

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Keeps the first points; new ones are at the origin.
  void SetPositionCount(int count);
  // An index out of range logs an error and changes nothing (reads the origin).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine

#pragma once
// A camera that draws particles into a texture of its own, shown by an image on the display.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/raw_image.h"

namespace game {

class RenderParticlesEffect : public engine::Behaviour {
public:
  struct Resolution {
    int x = 256;  // [px]
    int y = 256;  // [px]
    void VisitFields(engine::FieldVisitor& v) {
      engine::Visit(v, "x", x);
      engine::Visit(v, "y", y);
    }
  };

  // Makes the texture and hands it to the camera and the image.
  void Awake() override;

  void VisitFields(engine::FieldVisitor& v) override;

  engine::Ref<engine::Camera> particlesCamera;  // the camera on this object when unset
  Resolution imageResolution;
  engine::Ref<engine::RawImage> targetImage;
  // Made at creation; a copy made from a live one makes its own in its Awake.
  std::shared_ptr<engine::RenderTexture> renderTexture;
};

}  // namespace game

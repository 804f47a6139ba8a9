/*
 * Gives a particle camera its own off-screen texture and shows that texture in a UI image, all set
 * up once in Awake.
 */
#include "game/player/render_particles_effect.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace game {

namespace {

constexpr int kDepthBits = 32;

}  // namespace

void RenderParticlesEffect::Awake() {
  if (particlesCamera.Get() == nullptr) particlesCamera = gameObject().GetComponent<engine::Camera>();
  renderTexture = std::make_shared<engine::RenderTexture>(imageResolution.x, imageResolution.y, kDepthBits);
  renderTexture->id = gameObject().name + "/ParticlesTexture";
  if (engine::Camera* camera = particlesCamera.Get()) {
    // The camera takes a plain pointer; renderTexture holds the shared ownership and has to
    // outlive that use.
    camera->targetTexture = renderTexture.get();
  } else {
    engine::Log::Error("RenderParticlesEffect on '" + gameObject().name +
                       "' has no particlesCamera and no camera beside it; nothing draws the particles");
  }
  // The image refers to the texture by id, so the id must be set before this line.
  if (engine::RawImage* image = targetImage.Get()) image->texture = renderTexture->id;
}

void RenderParticlesEffect::VisitFields(engine::FieldVisitor& v) {
  engine::Visit(v, "particlesCamera", particlesCamera);
  engine::Visit(v, "imageResolution", imageResolution);
  engine::Visit(v, "targetImage", targetImage);
}

}  // namespace game

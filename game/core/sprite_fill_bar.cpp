/*
 * Looks up the fill shader, gives a sprite a material of its own and writes the clamped fill to
 * it.
 */
#include "game/core/sprite_fill_bar.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/script_localization.h"

namespace game {

std::optional<engine::Shader> SpriteFillBar::FindShader() {
  std::optional<engine::Shader> shader = engine::Shader::Find(ScriptLocalization::EnemyUIShader);
  if (!shader) engine::Log::Warning("Shader Not Found");
  return shader;
}

void SpriteFillBar::GiveTo(engine::MeshRenderer& sprite, const engine::Shader& shader) {
  // The bar owns the material and the sprite is only handed its pointer; a second call frees the
  // material of the first.
  material_ = std::make_unique<engine::Material>(shader);
  sprite.material = material_.get();
}

void SpriteFillBar::FillAmount(float value) {
  fill = std::clamp(value, 0.0f, 1.0f);
  if (material_) material_->SetFloat(ScriptLocalization::FillAmount, fill);
}

}  // namespace game

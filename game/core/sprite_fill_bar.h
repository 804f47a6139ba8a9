#pragma once
// A world-space health bar drawn by a sprite with the fill shader "Sprites/EnemyUI": the sprite
// gets a material of its own, and the fill is written to its "_FillAmount". Destructibles and
// drone-level soldiers carry one.
#include <memory>
#include <optional>

#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class SpriteFillBar {
public:
  SpriteFillBar() = default;
  // A copy (of a template's unit) makes its own material when it is set up.
  SpriteFillBar(const SpriteFillBar& other) : fill(other.fill) {}
  SpriteFillBar& operator=(const SpriteFillBar& other) {
    fill = other.fill;
    return *this;
  }

  // The fill shader; without it logs the warning "Shader Not Found".
  static std::optional<engine::Shader> FindShader();
  // Gives `sprite` a new material of `shader`.
  void GiveTo(engine::MeshRenderer& sprite, const engine::Shader& shader);

  float FillAmount() const { return fill; }
  // Clamps to [0, 1] and writes the value to the material, once there is one.
  void FillAmount(float value);
  const engine::Material* material() const { return material_.get(); }

  float fill = 1.0f;

private:
  std::unique_ptr<engine::Material> material_;
};

}  // namespace game

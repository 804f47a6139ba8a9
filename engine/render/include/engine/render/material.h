#pragma once
// How a surface looks: a shader by name and its properties, also by name (textures such as
// "_BaseMap" and "_MainTex", floats such as "_FillAmount", colours such as "_Color"). A material
// asset is shared by every renderer that names it, so a change shows on all of them; game code
// may also make its own from a shader.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/asset.h"
#include "engine/render/shader.h"

namespace engine {

class Material : public Asset {
public:
  Material() = default;
  explicit Material(const Shader& from) : shader(from.name()) {}

  std::string shader;  // the shader's name

  // A texture by its asset name; empty when the property is not set.
  std::string_view GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::string_view texture);
  // 0 when the property is not set.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  // White when the property is not set.
  Vec4 GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Vec4 value);
  bool HasProperty(std::string_view property) const;

  void VisitFields(FieldVisitor& v) override;

private:
  template <class T>
  struct Property {
    std::string name;
    T value{};
    void VisitFields(FieldVisitor& v);
  };

  std::vector<Property<std::string>> textures;
  std::vector<Property<float>> floats;
  std::vector<Property<Vec4>> colors;
};

}  // namespace engine

/*
 * Keeps a material's properties in three lists, one each for textures, floats and colours,
 * searched by name from the front. The getters fall back to a default on a miss, while the setters
 * overwrite the entry or append one.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/field_visitor.h"

namespace engine {
namespace {

// Takes const and mutable lists alike, which lets the const getters share it with SetProperty; a
// miss returns list.end().
template <class List>
auto FindProperty(List& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [name](const auto& p) { return p.name == name; });
}

template <class List, class T>
void SetProperty(List& list, std::string_view name, T value) {
  auto it = FindProperty(list, name);
  if (it != list.end()) {
    it->value = std::move(value);
  } else {
    list.push_back({std::string(name), std::move(value)});
  }
}

}  // namespace

template <class T>
void Material::Property<T>::VisitFields(FieldVisitor& v) {
  Visit(v, "name", name);
  Visit(v, "value", value);
}

std::string_view Material::GetTexture(std::string_view property) const {
  auto it = FindProperty(textures, property);
  // The view points into the stored string, so setting this texture again or adding another can
  // leave it dangling.
  return it != textures.end() ? std::string_view(it->value) : std::string_view{};
}

void Material::SetTexture(std::string_view property, std::string_view texture) {
  SetProperty(textures, property, std::string(texture));
}

float Material::GetFloat(std::string_view property) const {
  auto it = FindProperty(floats, property);
  return it != floats.end() ? it->value : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { SetProperty(floats, property, value); }

Vec4 Material::GetColor(std::string_view property) const {
  auto it = FindProperty(colors, property);
  return it != colors.end() ? it->value : Vec4(1.0f);
}

void Material::SetColor(std::string_view property, Vec4 value) { SetProperty(colors, property, value); }

// True when any of the three lists has the name, so it does not tell which getter will find a
// value.
bool Material::HasProperty(std::string_view property) const {
  return FindProperty(textures, property) != textures.end() || FindProperty(floats, property) != floats.end() ||
         FindProperty(colors, property) != colors.end();
}

void Material::VisitFields(FieldVisitor& v) {
  Visit(v, "shader", shader);
  Visit(v, "textures", textures);
  Visit(v, "floats", floats);
  Visit(v, "colors", colors);
}

}  // namespace engine

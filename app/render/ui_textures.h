#pragma once
// The textures a raw image may name, made in code when the interface pass starts (docs/content.md
// lists them): white with coverage in alpha, so the image's colour tints them.
#include <map>
#include <string>
#include <string_view>

#include "app/render/ui_atlas.h"

namespace render {

class UiTextures {
public:
  // Makes them with the interface font. Needs a current context.
  explicit UiTextures(UiAtlas& atlas);
  ~UiTextures();
  UiTextures(const UiTextures&) = delete;
  UiTextures& operator=(const UiTextures&) = delete;

  // The GL texture called `name`, or 0.
  unsigned Find(std::string_view name) const;

private:
  std::map<std::string, unsigned, std::less<>> textures_;
};

}  // namespace render

/*
 * Shrinks an image step by step on the CPU and uploads the results as texture levels. MipChain
 * feeds each level back into HalveImage until both sides are 1, and UploadMipChain uses the
 * position in the vector as the level number, so the order matters.
 */
#include "app/render/mipmaps.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

namespace render {

Image HalveImage(const Image& image) {
  Image half{std::max(1, image.width / 2), std::max(1, image.height / 2), {}};
  half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
  // A side already at 1 is not halved: 4 x 1 averages pairs into 2 x 1. With an odd side the last
  // texel joins no block, so width 5 gives 2 texels from columns 0 to 3.
  const int spanX = image.width > 1 ? 2 : 1, spanY = image.height > 1 ? 2 : 1;
  const int count = spanX * spanY;
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < spanY; ++dy) {
          for (int dx = 0; dx < spanX; ++dx) {
            const size_t at = (static_cast<size_t>(y * spanY + dy) * image.width + (x * spanX + dx)) * 4 + c;
            sum += image.rgba[at];
          }
        }
        // Adding half the count rounds to nearest: a sum of 11 over 4 gives 13 / 4 = 3, where
        // plain division gives 2.
        half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + c] =
            static_cast<std::uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return half;
}

std::vector<Image> MipChain(Image image) {
  std::vector<Image> chain;
  chain.push_back(std::move(image));
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(HalveImage(chain.back()));
  return chain;
}

void UploadMipChain(const std::vector<Image>& chain) {
  // RGBA8 rows are multiples of 4 bytes at any width, so this alignment adds no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (size_t index = 0; index < chain.size(); ++index) {
    const Image& level = chain[index];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(index), GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.rgba.data());
  }
}

}  // namespace render

#pragma once
// Mipmap chains made on the CPU. The software renderer makes glGenerateMipmap's levels with a
// blit whose shader it compiles anew for each texture format and sampler state it meets, about
// 80-100 ms each at start-up; averaging 2 x 2 blocks here takes well under a millisecond.
#include <cstdint>
#include <vector>

#include "app/render/procedural_texture.h"

namespace render {

// The level below `image`: half its size (at least 1), each texel the mean of the 2 x 2 block
// (or the 2 texels, or 1) it covers, rounded to nearest.
Image HalveImage(const Image& image);

// `image` and all its smaller levels down to 1 x 1, largest first. Needs no GL context, so it
// can be made on a worker thread.
std::vector<Image> MipChain(Image image);

// Uploads a chain's levels to the bound GL_TEXTURE_2D as RGBA8.
void UploadMipChain(const std::vector<Image>& chain);

}  // namespace render

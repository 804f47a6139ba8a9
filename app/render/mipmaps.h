#pragma once
// Mipmap chains made on the CPU. The software renderer makes glGenerateMipmap's levels with a
// blit whose shader it compiles anew for each texture format and sampler state it meets, about
// 80-100 ms each at start-up; averaging 2 x 2 blocks here takes well under a millisecond.
#include <cstdint>
#include <vector>

namespace render {

struct Image;

// The level below `image`: half its size (at least 1), each texel the mean of the 2 x 2 block
// (or the 2 texels, or 1) it covers, rounded to nearest.
Image HalveImage(const Image& image);

// Uploads `image` and all its smaller levels down to 1 x 1 to the bound GL_TEXTURE_2D as RGBA8.
void UploadWithMipmaps(const Image& image);

}  // namespace render

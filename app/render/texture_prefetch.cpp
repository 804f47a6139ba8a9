/*
 * One worker fulfils a promise for each procedural kind, and Take matches a name to its slot and
 * collects the result. The taken flag has no lock, so Take must not run on two threads at once.
 */
#include "app/render/texture_prefetch.h"

#include <algorithm>
#include <string>

#include "app/render/mipmaps.h"

namespace render {
namespace {

// The dereference needs a known kind; both callers take theirs from kProceduralKinds.
std::vector<Image> MakeChain(std::string_view name) { return MipChain(*MakeProceduralTexture(name)); }

std::string NameOf(std::string_view kind) { return std::string(kProceduralPrefix) + std::string(kind); }

}  // namespace

TexturePrefetch::TexturePrefetch() {
  worker = std::thread([this] {
    for (size_t k = 0; k < ahead.size() && !stop; ++k) ahead[k].made.set_value(MakeChain(NameOf(kProceduralKinds[k])));
  });
}

TexturePrefetch::~TexturePrefetch() {
  stop = true;
  worker.join();
}

std::optional<std::vector<Image>> TexturePrefetch::Take(std::string_view name) {
  if (name.substr(0, kProceduralPrefix.size()) != kProceduralPrefix) return std::nullopt;
  const auto kind = std::find(kProceduralKinds.begin(), kProceduralKinds.end(), name.substr(kProceduralPrefix.size()));
  if (kind == kProceduralKinds.end()) return std::nullopt;
  Ahead& made = ahead[static_cast<size_t>(kind - kProceduralKinds.begin())];
  if (made.taken) return MakeChain(name);
  made.taken = true;
  // This moves the chain out, so a future can be read only once.
  return made.chain.get();
}

}  // namespace render

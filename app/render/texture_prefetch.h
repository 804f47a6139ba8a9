#pragma once
// The procedural textures made ahead on a worker thread, with their mipmap chains, while the
// window and the game's other passes start: making them takes some 30 ms of a level's first
// frame, uploading them a millisecond. The worker makes every kind in kProceduralKinds in that
// order; a frame that needs one before it is made waits for that one alone.
#include <array>
#include <atomic>
#include <future>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "app/render/procedural_texture.h"

namespace render {

class TexturePrefetch {
public:
  TexturePrefetch();   // starts the worker
  ~TexturePrefetch();  // stops it after the texture in hand
  TexturePrefetch(const TexturePrefetch&) = delete;
  TexturePrefetch& operator=(const TexturePrefetch&) = delete;

  // The mip chain of the procedural texture `name`, the worker's (waited for) the first time it
  // is asked for and made here after that; none when no procedural texture has that name.
  std::optional<std::vector<Image>> Take(std::string_view name);

private:
  struct Ahead {
    std::promise<std::vector<Image>> made;
    std::future<std::vector<Image>> chain = made.get_future();
    bool taken = false;
  };
  std::array<Ahead, kProceduralKinds.size()> ahead;
  std::atomic<bool> stop{false};
  std::thread worker;
};

}  // namespace render

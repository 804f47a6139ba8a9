#pragma once
// The drone's view in tests: a main camera 50 m above the origin looking straight down,
// orthographic over 40 m of ground, so world x shows as screen x and world z as screen y.
namespace engine {
class Camera;
class World;
}  // namespace engine

namespace testing_support {

engine::Camera& AddTopDownCamera(engine::World& world);

}  // namespace testing_support

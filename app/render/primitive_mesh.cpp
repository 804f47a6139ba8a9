#include "app/render/primitive_mesh.h"

#include <cmath>

#include "engine/base/math.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;

using engine::Vec2;
using engine::Vec3;

void Add(MeshData& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
  mesh.vertices.push_back({{position.x, position.y, position.z}, {normal.x, normal.y, normal.z}, {uv.x, uv.y}});
}

// Two triangles a b c, a c d.
void Quad(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A flat face: `normal` out, `u` and `v` across it, each half a side long.
void Face(MeshData& mesh, Vec3 centre, Vec3 normal, Vec3 u, Vec3 v) {
  const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
  Add(mesh, centre - u - v, normal, {0, 0});
  Add(mesh, centre + u - v, normal, {1, 0});
  Add(mesh, centre + u + v, normal, {1, 1});
  Add(mesh, centre - u + v, normal, {0, 1});
  // With u x v along the normal (right-handed arithmetic), going a, d, c, b is counter-clockwise
  // seen from outside in the left-handed frame.
  Quad(mesh, first, static_cast<std::uint16_t>(first + 3), static_cast<std::uint16_t>(first + 2),
       static_cast<std::uint16_t>(first + 1));
}

MeshData Box() {
  MeshData mesh;
  const Vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
  Face(mesh, x, {1, 0, 0}, -z, y);
  Face(mesh, -x, {-1, 0, 0}, z, y);
  Face(mesh, y, {0, 1, 0}, x, -z);
  Face(mesh, -y, {0, -1, 0}, x, z);
  Face(mesh, z, {0, 0, 1}, x, y);
  Face(mesh, -z, {0, 0, -1}, -x, y);
  return mesh;
}

Vec3 Around(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

// A surface of revolution about y through the profile points (radius, height, normal in the
// profile plane), bottom to top.
struct ProfilePoint {
  float radius;
  float height;
  Vec2 normal;  // (outward, up)
  float v;
};

void Revolve(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2 * kPi * static_cast<float>(s) / segments;
      const Vec3 out = Around(angle);
      Add(mesh, out * p.radius + Vec3(0, p.height, 0), engine::Normalized(out * p.normal.x + Vec3(0, p.normal.y, 0)),
          {static_cast<float>(s) / segments, p.v});
    }
  }
  const int row = segments + 1;
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<std::uint16_t>(first + r * row + s);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(b + row);
      const auto d = static_cast<std::uint16_t>(a + row);
      // The angle runs from x towards z: seen from outside in the left-handed frame a, b, c, d
      // go counter-clockwise.
      Quad(mesh, a, b, c, d);
    }
  }
}

// A flat disc at `height` facing up (or down).
void Disc(MeshData& mesh, float height, float radius, bool up, int segments) {
  const auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
  const Vec3 normal{0, up ? 1.0f : -1.0f, 0};
  Add(mesh, {0, height, 0}, normal, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const Vec3 out = Around(2 * kPi * static_cast<float>(s) / segments);
    Add(mesh, out * radius + Vec3(0, height, 0), normal, {0.5f + out.x * 0.5f, 0.5f + out.z * 0.5f});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<std::uint16_t>(centre + 1 + s);
    const auto b = static_cast<std::uint16_t>(a + 1);
    if (up) {
      mesh.indices.insert(mesh.indices.end(), {centre, a, b});
    } else {
      mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
  }
}

// Half a sphere's profile: from the equator (0) to the pole (pi / 2), or the other half.
void SphereProfile(std::vector<ProfilePoint>& profile, float from, float to, float centreHeight, float vFrom, float vTo,
                   int rings) {
  const int steps = rings / 2;
  for (int r = 0; r <= steps; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(steps);
    const float latitude = from + (to - from) * t;
    profile.push_back({0.5f * std::cos(latitude),
                       centreHeight + 0.5f * std::sin(latitude),
                       {std::cos(latitude), std::sin(latitude)},
                       vFrom + (vTo - vFrom) * t});
  }
}

MeshData Sphere(Detail detail) {
  std::vector<ProfilePoint> profile;
  SphereProfile(profile, -kPi / 2, 0, 0, 0, 0.5f, detail.rings);
  profile.pop_back();
  SphereProfile(profile, 0, kPi / 2, 0, 0.5f, 1, detail.rings);
  MeshData mesh;
  Revolve(mesh, profile, detail.segments);
  return mesh;
}

MeshData Capsule(Detail detail) {
  std::vector<ProfilePoint> profile;
  SphereProfile(profile, -kPi / 2, 0, -0.5f, 0, 0.25f, detail.rings);
  SphereProfile(profile, 0, kPi / 2, 0.5f, 0.75f, 1, detail.rings);
  MeshData mesh;
  Revolve(mesh, profile, detail.segments);
  return mesh;
}

MeshData Cylinder(Detail detail) {
  MeshData mesh;
  Revolve(mesh, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, detail.segments);
  Disc(mesh, 1, 0.5f, true, detail.segments);
  Disc(mesh, -1, 0.5f, false, detail.segments);
  return mesh;
}

MeshData Cone(Detail detail) {
  MeshData mesh;
  // The side's normal leans up by the slope: 1 m tall over 0.5 m of radius.
  const Vec2 normal = glm::normalize(Vec2(1, 0.5f));
  Revolve(mesh, {{0.5f, -0.5f, normal, 0}, {0.0f, 0.5f, normal, 1}}, detail.segments);
  Disc(mesh, -0.5f, 0.5f, false, detail.segments);
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  Face(mesh, {0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, -5});
  return mesh;
}

}  // namespace

MeshData MakePrimitive(engine::PrimitiveMesh shape, Detail detail) {
  switch (shape) {
    case engine::PrimitiveMesh::Box: return Box();
    case engine::PrimitiveMesh::Sphere: return Sphere(detail);
    case engine::PrimitiveMesh::Capsule: return Capsule(detail);
    case engine::PrimitiveMesh::Cylinder: return Cylinder(detail);
    case engine::PrimitiveMesh::Cone: return Cone(detail);
    case engine::PrimitiveMesh::Plane: return Plane();
  }
  return Box();
}

}  // namespace render

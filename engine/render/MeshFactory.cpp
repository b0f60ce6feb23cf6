/*
 * Builds meshes from a few parameters. The simple shapes feed quads, discs and turned profiles to
 * a MeshBuilder, which gathers vertices and indices and hands them to a Mesh in Build. CarBody
 * fills its own arrays instead: it samples the body at stations along z, turns each into a ring of
 * points, joins neighbouring rings and averages the face normals. Both ways depend on the same
 * corner order, since that order decides which side of a triangle is the front.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Collects triangles, every one wound clockwise seen from outside.
class MeshBuilder {
 public:
  std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    vertices_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
  }
  // A flat quad; its outward normal is Cross(b - a, c - a).
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Each quad gets four vertices of its own, so its flat normal is not shared across an edge; a
    // box has 24 vertices for 12 triangles.
    Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    std::uint32_t ia = Vertex(a, n, {0, 0}), ib = Vertex(b, n, {0, 1});
    std::uint32_t ic = Vertex(c, n, {1, 1}), id = Vertex(d, n, {1, 0});
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
  }
  // A closed solid between a bottom and a top outline, each given as the corners
  // (-x, -z), (+x, -z), (+x, +z), (-x, +z).
  void Hull(const std::array<Vector3, 4>& bottom, const std::array<Vector3, 4>& top) {
    Quad(bottom[0], bottom[1], bottom[2], bottom[3]);
    Quad(top[0], top[3], top[2], top[1]);
    // Going up before going along to the next corner makes the side normals point outwards.
    for (int i = 0; i < 4; ++i) {
      int j = (i + 1) % 4;
      Quad(bottom[i], top[i], top[j], bottom[j]);
    }
  }
  // Turns a profile (radius, height, outward normal in the radius-height plane), listed from
  // the bottom up, about the Y axis.
  struct ProfilePoint {
    float radius, y;
    Vector2 normal;
  };
  // Needs at least two profile points, because v is the point's index divided by the count less
  // one.
  void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    // The first column is repeated at the full turn, so the texture can end at u = 1 there instead
    // of running back to 0.
    int columns = segments + 1;
    for (size_t i = 0; i < profile.size(); ++i) {
      const ProfilePoint& p = profile[i];
      for (int k = 0; k < columns; ++k) {
        float theta = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        float s = std::sin(theta), c = std::cos(theta);
        Vertex({p.radius * s, p.y, p.radius * c}, {p.normal.x * s, p.normal.y, p.normal.x * c},
               {static_cast<float>(k) / segments, static_cast<float>(i) / (profile.size() - 1)});
      }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
      for (int k = 0; k < segments; ++k) {
        // With 8 segments a row has 9 columns, so when first is 0 the cell at row 1, column 2 has
        // a = 11, b = 12, c = 21 and d = 20.
        std::uint32_t a = first + static_cast<std::uint32_t>(i * columns + k);
        std::uint32_t b = a + 1;
        std::uint32_t c = b + static_cast<std::uint32_t>(columns);
        std::uint32_t d = a + static_cast<std::uint32_t>(columns);
        // At a zero radius the row's points coincide: a and b at the lower end, c and d at the
        // upper. The triangle using both would have no area and is left out.
        if (profile[i].radius > 0) {
          Triangle(a, b, c);
        }
        if (profile[i + 1].radius > 0) {
          Triangle(a, c, d);
        }
      }
    }
  }
  // A flat disc at height y facing up or down.
  void Disc(float radius, float y, bool up, int segments) {
    // The rim has its own vertices, as the wall's normals at the same positions point sideways.
    Vector3 n = up ? Vector3::Up() : Vector3::Down();
    std::uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    for (int k = 0; k <= segments; ++k) {
      float theta = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
      float s = std::sin(theta), c = std::cos(theta);
      Vertex({radius * s, y, radius * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (int k = 0; k < segments; ++k) {
      std::uint32_t p = first + static_cast<std::uint32_t>(k);
      if (up) {
        Triangle(centre, p, p + 1);
      } else {
        Triangle(centre, p + 1, p);
      }
    }
  }

  std::shared_ptr<Mesh> Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // The arrays are moved out, so a builder serves for one mesh.
    mesh->SetData(std::move(vertices_), std::move(normals_), std::move(uvs_), std::move(indices_));
    return mesh;
  }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<std::uint32_t> indices_;
};

std::array<Vector3, 4> Outline(float xMin, float xMax, float zMin, float zMax, float y) {
  return {Vector3{xMin, y, zMin}, Vector3{xMax, y, zMin}, Vector3{xMax, y, zMax},
          Vector3{xMin, y, zMax}};
}

// Angles run from -90 at the bottom to 90 at the top. Radius 0.5 about height 0 in 2 steps gives
// (0, -0.5), (0.5, 0) and (0, 0.5) as radius and height.
std::vector<MeshBuilder::ProfilePoint> Arc(float radius, float centreY, float fromDegrees,
                                           float toDegrees, int steps) {
  std::vector<MeshBuilder::ProfilePoint> points;
  for (int i = 0; i <= steps; ++i) {
    float a = Mathf::Lerp(fromDegrees, toDegrees, static_cast<float>(i) / steps) * Mathf::DEG2RAD;
    float c = std::cos(a), s = std::sin(a);
    // Poles get an exact zero radius, so their degenerate triangles are skipped.
    float r = std::fabs(c) < 1e-6f ? 0.0f : radius * c;
    points.push_back({r, centreY + radius * s, {c, s}});
  }
  return points;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(Vector3 size) {
  Vector3 h = size * 0.5f;
  MeshBuilder b;
  b.Hull(Outline(-h.x, h.x, -h.z, h.z, -h.y), Outline(-h.x, h.x, -h.z, h.z, h.y));
  return b.Build("Box");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth) {
  float hx = width * 0.5f, hz = depth * 0.5f;
  MeshBuilder b;
  // One-sided: this corner order makes the normal point up.
  b.Quad({-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz});
  return b.Build("Plane");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
  // Fewer than three sides would enclose no volume.
  segments = std::max(3, segments);
  float h = height * 0.5f;
  MeshBuilder b;
  b.Lathe({{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments);
  b.Disc(radius, h, true, segments);
  b.Disc(radius, -h, false, segments);
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
  MeshBuilder b;
  b.Lathe(Arc(radius, 0, -90, 90, std::max(2, rings)), std::max(3, segments));
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments, int capRings) {
  // The height includes both caps: radius 0.5 and height 2 put the cap centres at -0.5 and 0.5. A
  // height below twice the radius gives offset 0, and so a sphere of that radius.
  float offset = std::max(0.0f, height * 0.5f - radius);
  capRings = std::max(1, capRings);
  auto profile = Arc(radius, -offset, -90, 0, capRings);
  auto top = Arc(radius, offset, 0, 90, capRings);
  // Both arcs contribute a ring at their equator, and the band Lathe lays between these two is the
  // straight wall.
  profile.insert(profile.end(), top.begin(), top.end());
  MeshBuilder b;
  b.Lathe(profile, std::max(3, segments));
  return b.Build("Capsule");
}

namespace {

// The body's height and half-width, and the cabin's roof height, at a station along the car.
struct Station {
  float z, halfWidth, shoulder, roof, roofHalfWidth;
};

float SmoothStep01(float t) {
  t = Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Derives one cross-section's measures from two eased curves, one for the distance to the nearer
// end and one for the depth into the cabin.
Station StationAt(const CarBodyShape& s, float z) {
  float hx = s.width * 0.5f, hz = s.length * 0.5f;
  // The lower limit keeps the division by the taper below from reaching zero.
  float noseTaper = Mathf::Clamp(s.noseTaper, 0.02f, hz * 0.9f);
  float cabinHalf = std::min(s.cabinLength * 0.5f, hz);
  // Keeps the whole cabin on the body: with half-length 2 and cabin half 1, an offset of 1.5
  // becomes 1. Limiting cabinHalf to hz first keeps this range from turning inside out.
  float cabinZ = Mathf::Clamp(s.cabinOffset, -hz + cabinHalf, hz - cabinHalf);
  float cabinTaper = Mathf::Clamp(s.cabinTaper, 0.01f, cabinHalf * 0.9f);
  // How far into the body from the nearer end: the bonnet and boot round down towards it.
  float fromEnd = hz - std::fabs(z);
  float end = SmoothStep01(fromEnd / noseTaper);
  Station st;
  st.z = z;
  // The root makes the width recover sooner than the height. Halfway into the taper end is 0.5, so
  // the width is at about 97% and the shoulder at 81%.
  st.halfWidth = hx * (0.9f + 0.1f * std::sqrt(end));
  st.shoulder = s.bodyHeight * (0.62f + 0.38f * end);
  // Negative outside the cabin, which the easing clamps to 0; the roof then lies on the shoulder
  // and forms the bonnet or boot.
  float intoCabin = cabinHalf - std::fabs(z - cabinZ);
  float rise = SmoothStep01(intoCabin / cabinTaper);
  st.roof = st.shoulder + std::max(0.0f, s.cabinHeight) * rise;
  st.roofHalfWidth = std::max(0.05f, hx - s.cabinSideInset) * (0.8f + 0.2f * rise);
  return st;
}

// Half a cross-section, from the bottom middle round the right side to the roof's middle.
std::vector<Vector2> HalfSection(const Station& st) {
  float w = st.halfWidth, h = st.shoulder, r = st.roof, cw = std::min(st.roofHalfWidth, w * 0.92f);
  float glass = r - h;
  // Every station must yield the same number of points, since CarBody joins rings point by point.
  return {{0, 0},
          {w * 0.9f, 0},
          {w, h * 0.18f},
          {w, h * 0.7f},
          {w * 0.98f, h * 0.92f},
          {w * 0.9f, h},
          {cw, h + glass * 0.04f},
          {cw * 0.94f, h + glass * 0.6f},
          {cw * 0.84f, h + glass * 0.95f},
          {cw * 0.6f, r},
          {0, r}};
}

}  // namespace

// A loft of rounded cross-sections from the tail to the nose with smooth normals, closed by a
// cap at each end.
std::shared_ptr<Mesh> MeshFactory::CarBody(const CarBodyShape& s) {
  const float hz = s.length * 0.5f;
  constexpr int STATIONS = 24;
  std::vector<std::vector<Vector3>> rings;
  for (int i = 0; i <= STATIONS; ++i) {
    float t = static_cast<float>(i) / STATIONS;
    // Closer stations near the ends, where the shape bends most.
    float z = -hz * std::cos(t * Mathf::PI);
    Station st = StationAt(s, z);
    std::vector<Vector2> half = HalfSection(st);
    std::vector<Vector3> ring;
    // Stops before index 0 so that the bottom middle comes once, from the right side. The roof's
    // middle appears first and last, giving 21 points and a seam for u = 0 and u = 1.
    for (size_t k = half.size(); k-- > 1;) {  // left side, roof to bottom
      ring.push_back({-half[k].x, half[k].y, z});
    }
    for (const Vector2& p : half) {  // right side, bottom to roof
      ring.push_back({p.x, p.y, z});
    }
    rings.push_back(std::move(ring));
  }
  const size_t around = rings.front().size();
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> indices;
  for (size_t i = 0; i < rings.size(); ++i) {
    for (size_t k = 0; k < around; ++k) {
      vertices.push_back(rings[i][k]);
      uvs.push_back({static_cast<float>(k) / static_cast<float>(around - 1),
                     static_cast<float>(i) / STATIONS});
    }
  }
  normals.assign(vertices.size(), Vector3::Zero());
  auto face = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more in
    // the summed vertex normals.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // Triangles collapsed to almost nothing are dropped, as they have no dependable direction.
    if (n.SqrLength() < 1e-12f) {
      return;
    }
    indices.insert(indices.end(), {a, b, c});
    for (std::uint32_t v : {a, b, c}) {
      normals[v] = normals[v] + n;
    }
  };
  // Up the right side and tail to nose, Cross(b - a, c - a) points out.
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    for (size_t k = 0; k + 1 < around; ++k) {
      auto a = static_cast<std::uint32_t>(i * around + k);
      auto b = a + 1;
      auto c = b + static_cast<std::uint32_t>(around);
      auto d = a + static_cast<std::uint32_t>(around);
      face(a, b, c);
      face(a, c, d);
    }
  }
  for (Vector3& n : normals) {
    // A vertex whose faces were all dropped has a zero sum and takes a valid unit normal instead.
    n = n.SqrLength() > 0 ? n.Normalized() : Vector3::Up();
  }
  // Flat caps at the tail and the nose, fanned from their middles.
  for (bool nose : {false, true}) {
    const std::vector<Vector3>& ring = nose ? rings.back() : rings.front();
    Vector3 n = nose ? Vector3::Forward() : Vector3::Back();
    Vector3 middle = Vector3::Zero();
    for (const Vector3& p : ring) {
      middle = middle + p;
    }
    middle = middle / static_cast<float>(ring.size());
    auto centre = static_cast<std::uint32_t>(vertices.size());
    // The caps come after the normalising loop and repeat the ring's points, so their flat normals
    // do not blend into the smooth sides.
    vertices.push_back(middle);
    normals.push_back(n);
    uvs.push_back({0.5f, 0.5f});
    auto first = static_cast<std::uint32_t>(vertices.size());
    for (const Vector3& p : ring) {
      vertices.push_back(p);
      normals.push_back(n);
      uvs.push_back({0.5f + p.x / s.width, p.y / std::max(0.1f, s.bodyHeight + s.cabinHeight)});
    }
    // No wrap-around is needed, because the ring's last point lies where its first does. The tail
    // swaps the order so that it faces backwards.
    for (std::uint32_t k = 0; k + 1 < ring.size(); ++k) {
      if (nose) {
        indices.insert(indices.end(), {centre, first + k, first + k + 1});
      } else {
        indices.insert(indices.end(), {centre, first + k + 1, first + k});
      }
    }
  }
  auto mesh = std::make_shared<Mesh>("CarBody");
  mesh->SetData(std::move(vertices), std::move(normals), std::move(uvs), std::move(indices));
  return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Shared(PrimitiveShape shape) {
  // All five are built on the first call and then shared by every caller. The enum value is the
  // index, so this order must match the enumerators.
  static const std::array<std::shared_ptr<Mesh>, 5> shapes = {
      Box(Vector3::One()), Plane(1, 1), Cylinder(0.5f, 1), Sphere(0.5f), Capsule(0.5f, 2)};
  return shapes[static_cast<size_t>(shape)];
}

}  // namespace engine

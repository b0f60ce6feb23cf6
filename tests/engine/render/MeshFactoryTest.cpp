/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. One table of shapes
 * drives two parameterised tests, for winding with normals and for the size of the bounds. The car
 * body has its own test because it must also stand on the ground, and the last test feeds Mesh raw
 * data, first with a bad index and then valid.
 */
#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct ShapeCase {
  const char* name;
  // A function, so the mesh is built inside the running test and not while the table is set up.
  std::function<std::shared_ptr<Mesh>()> make;
  Vector3 size;    // of the bounds
  Vector3 inside;  // a point every face of the (convex) parts looks away from
};

class MeshFactoryTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshFactoryTest, TrianglesWindClockwiseFromOutsideAndNormalsAgree) {
  std::shared_ptr<Mesh> mesh = GetParam().make();
  ASSERT_GT(mesh->TriangleCount(), 0);
  const auto& v = mesh->Vertices();
  const auto& n = mesh->Normals();
  const auto& idx = mesh->Indices();
  for (size_t i = 0; i < idx.size(); i += 3) {
    Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
    // With clockwise winding this points at the viewer: (0,0,0), (0,1,0), (1,0,0) gives (0,0,-1),
    // towards someone at -Z.
    Vector3 face = Vector3::Cross(b - a, c - a);
    ASSERT_GT(face.Length(), 1e-9f) << "degenerate triangle " << i / 3;
    Vector3 centroid = (a + b + c) / 3.0f;
    // Positive when the face looks away from the inside point. The plane has no inside, so its
    // case uses a point below it; a point in the sheet would give 0 and fail.
    EXPECT_GT(Vector3::Dot(face, centroid - GetParam().inside), 0) << "triangle " << i / 3;
    for (size_t k = 0; k < 3; ++k) {
      // Vertex normals need only lie within 90 degrees of the face, so smooth shading on round
      // shapes passes.
      EXPECT_GT(Vector3::Dot(n[idx[i + k]], face), 0) << "triangle " << i / 3;
    }
  }
}

TEST_P(MeshFactoryTest, BoundsHaveTheAskedSize) {
  std::shared_ptr<Mesh> mesh = GetParam().make();
  EXPECT_TRUE(Vector3::ApproxEqual(mesh->LocalBounds().Size(), GetParam().size, 1e-4f));
}

// The expected sizes also fix what the arguments mean: the capsule of radius 0.5 and height 3 is 3
// tall with its caps included.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshFactoryTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                    return MeshFactory::Box({2, 3, 4});
                  },
                  {2, 3, 4},
                  {0, 0, 0}},
        ShapeCase{"Plane", [] { return MeshFactory::Plane(5, 7); }, {5, 0, 7}, {0, -1, 0}},
        ShapeCase{
            "Cylinder", [] { return MeshFactory::Cylinder(0.5f, 2, 12); }, {1, 2, 1}, {0, 0, 0}},
        ShapeCase{"Sphere", [] { return MeshFactory::Sphere(1, 16, 8); }, {2, 2, 2}, {0, 0, 0}},
        ShapeCase{
            "Capsule", [] { return MeshFactory::Capsule(0.5f, 3, 12, 4); }, {1, 3, 1}, {0, 0, 0}},
        ShapeCase{"UnitBox",
                  [] { return MeshFactory::Shared(PrimitiveShape::BOX); },
                  {1, 1, 1},
                  {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarBodyTest, StandsOnTheGroundWithTheAskedDimensions) {
  CarBodyShape shape;
  shape.length = 4;
  shape.width = 2;
  shape.bodyHeight = 0.8f;
  shape.cabinHeight = 0.5f;
  std::shared_ptr<Mesh> mesh = MeshFactory::CarBody(shape);
  const Bounds& b = mesh->LocalBounds();
  EXPECT_NEAR(b.Min().y, 0, 1e-5);
  // Body and cabin heights add up: 0.8 + 0.5 = 1.3.
  EXPECT_NEAR(b.Max().y, 1.3f, 1e-5);
  EXPECT_NEAR(b.Size().x, 2, 1e-5);
  EXPECT_NEAR(b.Size().z, 4, 1e-5);
  // Every face turns outwards, away from the middle of the body (the shape is round enough for
  // that to hold all over), so none is culled from outside.
  const auto& v = mesh->Vertices();
  const auto& idx = mesh->Indices();
  const Vector3 middle{0, 0.5f, 0};
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
    Vector3 n = Vector3::Cross(b - a, c - a);
    EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3 - middle), 0) << "triangle " << i / 3;
  }
}

TEST(MeshTest, BadDataIsRefusedWithALine) {
  LogCapture log;
  Mesh mesh("Broken");
  // Index 5 points past the three vertices, and the whole mesh is refused, leaving no triangles.
  mesh.SetData({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 5});
  EXPECT_EQ(mesh.TriangleCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Broken"));

  // The same mesh takes valid data afterwards, and normals left empty are computed, one for each
  // vertex.
  mesh.SetData({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2});
  ASSERT_EQ(mesh.Normals().size(), 3u);
  // Flat normals of a clockwise triangle in the XY plane face -Z, towards a viewer at -Z.
  EXPECT_TRUE(Vector3::ApproxEqual(mesh.Normals()[0], Vector3::Back()));
}

}  // namespace
}  // namespace engine

// Tolerant comparisons for the math tests that print both values when they fail. Rotations
// compare as rotations: q and -q are the same.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

inline void PrintTo(Vector3 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
  for (int row = 0; row < 4; ++row) {
    *os << (row ? " | " : "[");
    for (int column = 0; column < 4; ++column) {
      *os << (column ? " " : "") << m(row, column);
    }
  }
  *os << "]";
}

template <typename T>
::testing::AssertionResult Near(const T& actual, const T& expected, float eps = 1e-4f) {
  if (T::ApproxEqual(actual, expected, eps)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                       << eps << " of " << ::testing::PrintToString(expected);
}

}  // namespace engine

#pragma once
// One check of two points or directions, each axis within a tolerance. A
// test file names one with the tolerance its values need, e.g.
//   constexpr test::Vec3Near expect_near{1e-4f};
// and calls expect_near(a, b), or expect_near(a, b, tol) for a looser case.
#include <gtest/gtest.h>

#include "corvane/fdm/vec.hpp"

namespace corvane::test {

struct Vec3Near {
    float tolerance = 1e-4f;

    void operator()(const Vec3& a, const Vec3& b) const { (*this)(a, b, tolerance); }
    void operator()(const Vec3& a, const Vec3& b, float tol) const {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

}  // namespace corvane::test

#pragma once

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "vantel/core/color/hex_form.hpp"

namespace vantel::test {

/// Each channel of `actual` within 1 of 255 of `expected`'s, for colours a
/// file stores in another model than sRGB bytes.
inline ::testing::AssertionResult hexNear(const std::string& actual, const std::string& expected) {
  const auto a = ColorEngine::rgbaComponents(actual, 1), e = ColorEngine::rgbaComponents(expected, 1);
  if (!a || !e) return ::testing::AssertionFailure() << actual << " or " << expected << " is no colour";
  for (const auto& [x, y] : {std::pair{a->r, e->r}, {a->g, e->g}, {a->b, e->b}})
    if (std::abs(x - y) * 255 > 1.01) return ::testing::AssertionFailure() << actual << " is not near " << expected;
  return ::testing::AssertionSuccess();
}

}  // namespace vantel::test

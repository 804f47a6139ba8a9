// Random ranges: floats include both ends, integers exclude the top, a seed repeats its stream.
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace {

using engine::Random;

// Seeds whose first draw is the largest and the smallest raw value the stream can give (found
// by search), so both ends of a float range can be checked exactly.
constexpr uint64_t kSeedDrawingTop = 3747935;
constexpr uint64_t kSeedDrawingBottom = 5618432;

// Each check builds a fresh Random, because the two seeds are known to give their extreme value on
// the first draw only.
TEST(RandomTest, FloatRangesIncludeBothEnds) {
  EXPECT_EQ(Random(kSeedDrawingTop).Range(2.0f, 5.0f), 5.0f);
  EXPECT_EQ(Random(kSeedDrawingBottom).Range(2.0f, 5.0f), 2.0f);
  EXPECT_EQ(Random(kSeedDrawingTop).Value(), 1.0f);
  EXPECT_EQ(Random(kSeedDrawingBottom).Value(), 0.0f);
  // With the ends given as 5 and 2 the top draw must still give 5; plain scaling from the first
  // argument towards the second would give 2.
  EXPECT_EQ(Random(kSeedDrawingTop).Range(5.0f, 2.0f), 5.0f);  // swapped ends
}

TEST(RandomTest, FloatRangesStayInside) {
  struct Case {
    float min, max;
  };
  Random random(7);
  for (Case c : {Case{-1.0f, 1.0f}, Case{0.1f, 0.2f}, Case{-300.0f, -299.5f}, Case{5.0f, -5.0f}, Case{3.0f, 3.0f}}) {
    const float lo = std::min(c.min, c.max);
    const float hi = std::max(c.min, c.max);
    float seenLo = hi;
    float seenHi = lo;
    for (int i = 0; i < 20'000; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Draws must also fill the range: for -1 to 1 the smallest may lie at most 0.02 above -1 and
    // the largest must lie at least 1.98 above it. For 3 to 3 both limits are 0.
    EXPECT_LE(seenLo - lo, (hi - lo) * 0.01f) << c.min << ".." << c.max;
    EXPECT_GE(seenHi - lo, (hi - lo) * 0.99f) << c.min << ".." << c.max;
  }
}

TEST(RandomTest, IntegerRangesExcludeTheTop) {
  struct Case {
    int min, max;
    std::set<int> values;
  };
  Random random(11);
  // The empty range 5 to 5 and the swapped range 5 to 1 both give their first argument.
  for (const Case& c :
       {Case{0, 3, {0, 1, 2}}, Case{-2, 2, {-2, -1, 0, 1}}, Case{7, 8, {7}}, Case{5, 5, {5}}, Case{5, 1, {5}}}) {
    std::set<int> seen;
    for (int i = 0; i < 2'000; ++i) seen.insert(random.Range(c.min, c.max));
    EXPECT_EQ(seen, c.values) << c.min << ".." << c.max;
  }
  // The width of this range, 2^32 - 1, does not fit in an int, so plain int arithmetic on the ends
  // would overflow.
  const int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(RandomTest, ASeedRepeatsItsStream) {
  Random a(42);
  Random b(42);
  Random other(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const float fromA = a.Range(0.0f, 1.0f);
    EXPECT_EQ(fromA, b.Range(0.0f, 1.0f));
    EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    differences += fromA != other.Range(0.0f, 1.0f) ? 1 : 0;
    // This draw is thrown away so that other has made as many calls as a and b when the next pass
    // compares them.
    other.Range(0, 1000);
  }
  EXPECT_GT(differences, 90);

  // a is 200 calls into its stream here, so seeding has to take it back to the start.
  a.Seed(42);
  EXPECT_EQ(a.Value(), Random(42).Value());
}

TEST(RandomTest, PointsLieInsideOrOnTheirShapes) {
  Random random(3);
  for (int i = 0; i < 1'000; ++i) {
    EXPECT_LE(glm::length(random.InsideUnitSphere()), 1.0f + 1e-6f);
    EXPECT_LE(glm::length(random.InsideUnitCircle()), 1.0f + 1e-6f);
    EXPECT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-5f);
  }
}

}  // namespace

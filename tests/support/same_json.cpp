/*
 * Walks both values together, extending the pointer at each key or index, and compares leaves.
 */
#include "tests/support/same_json.h"

#include <gtest/gtest.h>

namespace testing_support {

void ExpectSameJson(const nlohmann::json& a, const nlohmann::json& b, const std::string& pointer) {
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << pointer;
  } else if (a.is_object() && b.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << pointer;
    for (auto it = a.begin(); it != a.end(); ++it) {
      // Equal sizes plus this check make the key sets equal. A failed ASSERT leaves only this
      // call, so the caller still compares the siblings.
      ASSERT_TRUE(b.contains(it.key())) << pointer << "/" << it.key();
      ExpectSameJson(it.value(), b[it.key()], pointer + "/" + it.key());
    }
  } else if (a.is_array() && b.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << pointer;
    for (size_t i = 0; i < a.size(); ++i) ExpectSameJson(a[i], b[i], pointer + "/" + std::to_string(i));
  } else {
    EXPECT_EQ(a, b) << pointer;
  }
}

}  // namespace testing_support

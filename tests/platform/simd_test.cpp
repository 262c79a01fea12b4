// The vector level switch: the names KF_SIMD takes, and the level in use under it. The stage
// scripts run the XML tests once per level with KF_SIMD set; a name they mistype fails here
// instead of quietly testing the widest path again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/simd.h"

namespace {

TEST(SimdLevel, NamesAndCaps) {
  for (plat::SimdLevel level : plat::kSimdLevels) {
    plat::SimdLevel named = plat::SimdLevel::kScalar;
    ASSERT_TRUE(plat::SimdLevelFromName(plat::SimdLevelName(level), named));
    EXPECT_EQ(named, level);
    // A cap gives the widest level at or below it that this processor has.
    const plat::SimdLevel capped = plat::WidestSimdLevelUpTo(level);
    EXPECT_LE(capped, level);
    EXPECT_TRUE(plat::SimdLevelAvailable(capped));
    if (plat::SimdLevelAvailable(level)) {
      EXPECT_EQ(capped, level);
    }
  }
  plat::SimdLevel unchanged = plat::SimdLevel::kSse2;
  for (const char* name : {"", "sse", "AVX2", "avx2 ", "avx-512"}) {
    EXPECT_FALSE(plat::SimdLevelFromName(name, unchanged)) << name;
    EXPECT_EQ(unchanged, plat::SimdLevel::kSse2);
  }
}

// The level in use is the widest one the processor has up to KF_SIMD (or without a cap); the
// test prints it, so each run's log says which path it tested.
TEST(SimdLevel, InUseFollowsTheEnvironment) {
  plat::SimdLevel cap = plat::SimdLevel::kAvx512;
  if (const char* name = std::getenv("KF_SIMD")) {
    ASSERT_TRUE(plat::SimdLevelFromName(name, cap)) << "KF_SIMD=" << name << " names no level";
  }
  EXPECT_EQ(plat::SimdLevelInUse(), plat::WidestSimdLevelUpTo(cap));
  std::printf("vector level in use: %s\n", plat::SimdLevelName(plat::SimdLevelInUse()));
}

}  // namespace

// Which vector paths this processor can take, and the cap the environment sets on them.
#include "platform/simd.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace plat {

// Each vector case also tests for a narrower set, since code for one level may call helpers built
// for those below it.
bool SimdLevelAvailable(SimdLevel level) {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_cpu_init();
  switch (level) {
    case SimdLevel::kScalar:
      return true;
    case SimdLevel::kSse2:
      return __builtin_cpu_supports("sse2");
    case SimdLevel::kSsse3:
      return __builtin_cpu_supports("sse2") && __builtin_cpu_supports("ssse3");
    case SimdLevel::kAvx2:
      return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("avx2");
    case SimdLevel::kAvx512:
#if defined(__x86_64__) && !defined(_WIN32)
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
             __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("pclmul");
#else
      return false;
#endif
  }
  return false;
#else
  return level == SimdLevel::kScalar;
#endif
}

namespace {

// Indexed by the enum's value, so the order must match SimdLevel.
constexpr const char* kNames[] = {"scalar", "sse2", "ssse3", "avx2", "avx512"};

// The level in use; -1 until it is first asked for.
std::atomic<int> g_level{-1};

SimdLevel CapFromEnvironment() {
  SimdLevel cap = SimdLevel::kAvx512;
  // An unknown name leaves cap untouched, so it acts like an unset variable: no cap.
  if (const char* name = std::getenv("KF_SIMD")) SimdLevelFromName(name, cap);
  return cap;
}

}  // namespace

// Levels are tried narrowest first and the last match wins: with a cap of kAvx2 on a processor
// that stops at SSSE3, the result is kSsse3. Scalar is the floor.
SimdLevel WidestSimdLevelUpTo(SimdLevel cap) {
  SimdLevel widest = SimdLevel::kScalar;
  for (SimdLevel level : kSimdLevels)
    if (level <= cap && SimdLevelAvailable(level)) widest = level;
  return widest;
}

SimdLevel SimdLevelInUse() {
  // Relaxed order is enough: the integer guards no other data, and threads racing on the first
  // call work out the same level.
  int level = g_level.load(std::memory_order_relaxed);
  if (level < 0) {
    level = static_cast<int>(WidestSimdLevelUpTo(CapFromEnvironment()));
    g_level.store(level, std::memory_order_relaxed);
  }
  return static_cast<SimdLevel>(level);
}

void CapSimdLevel(SimdLevel cap) {
  // Storing a level here before the first SimdLevelInUse call means the environment is not
  // consulted, as the value is no longer negative.
  g_level.store(static_cast<int>(WidestSimdLevelUpTo(cap)), std::memory_order_relaxed);
}

const char* SimdLevelName(SimdLevel level) {
  return kNames[static_cast<int>(level)];
}

bool SimdLevelFromName(const char* name, SimdLevel& level) {
  for (SimdLevel candidate : kSimdLevels) {
    // The match is exact, case included; `level` is written only on success.
    if (std::strcmp(name, SimdLevelName(candidate)) == 0) {
      level = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace plat

// The vector instruction sets the module's fast paths may use, from none to the widest, and the
// one in use: the widest this build and this processor can run, capped by the environment
// variable KF_SIMD (scalar, sse2, ssse3, avx2 or avx512), read once. The cap lets the tests and
// the benchmarks run every path a shipped build can take on one machine.
#pragma once

namespace plat {

enum class SimdLevel { kScalar, kSse2, kSsse3, kAvx2, kAvx512 };

// Every level, narrowest first.
constexpr SimdLevel kSimdLevels[] = {SimdLevel::kScalar, SimdLevel::kSse2, SimdLevel::kSsse3,
                                     SimdLevel::kAvx2, SimdLevel::kAvx512};

// True when this build and this processor can run `level`. The 512-bit level needs AVX-512 F,
// BW, VL, VBMI and VBMI2, POPCNT and PCLMUL, and is left out of Windows builds (mingw's gcc
// cannot keep spilled 512-bit vectors aligned on the stack).
bool SimdLevelAvailable(SimdLevel level);

// The level every dispatching function uses: the widest available one at or below the cap.
SimdLevel SimdLevelInUse();
// Replaces the environment's cap, for benchmarks that time every path in one process. Not for
// use while another thread reads or converts text.
void CapSimdLevel(SimdLevel cap);

// "scalar", "sse2", "ssse3", "avx2", "avx512".
const char* SimdLevelName(SimdLevel level);
// The level a name stands for; false when it names none.
bool SimdLevelFromName(const char* name, SimdLevel& level);

// The widest available level at or below `cap`.
SimdLevel WidestSimdLevelUpTo(SimdLevel cap);

}  // namespace plat

// UTF-8 widening on arbitrary bytes: every path the processor can run gives the same units as the
// scalar path, the code-page layer's UTF-8 conversion agrees with it, the vector count is exact
// for text that is all UTF-8 and every count notes whether a 0 byte is present.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/codepage.h"
#include "xml/Utf8Widening.h"

#define CHECK(cond)                \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char16_t[]> want(new char16_t[size + 1]);
  std::unique_ptr<char16_t[]> got(new char16_t[size + 1]);
  const size_t units = plat::WidenUtf8(plat::SimdLevel::kScalar, data, size, want.get());
  CHECK(units <= size);
  for (plat::SimdLevel path : plat::kSimdLevels) {
    if (path == plat::SimdLevel::kScalar || !plat::SimdLevelAvailable(path)) continue;
    CHECK(plat::WidenUtf8(path, data, size, got.get()) == units);
    for (size_t i = 0; i < units; ++i) CHECK(got[i] == want[i]);
  }
  if (size == 0 || size > 0x7FFFFFFF) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  const int n = static_cast<int>(size);
  CHECK(plat::MultiByteToWideChar(plat::kCodePageUtf8, 0, bytes, n, nullptr, 0) ==
        static_cast<int>(units));
  const bool valid = plat::MultiByteToWideChar(plat::kCodePageUtf8, plat::kMbErrInvalidChars, bytes,
                                               n, nullptr, 0) != 0;
  const bool zero = std::memchr(data, 0, size) != nullptr;
  for (plat::SimdLevel path : plat::kSimdLevels) {
    if (!plat::SimdLevelAvailable(path)) continue;
    bool zeroByte = !zero;
    const size_t count = plat::CountUtf8Units(path, data, size, &zeroByte);
    CHECK(zeroByte == zero);
    if (valid) CHECK(count == units);
  }
  return 0;
}

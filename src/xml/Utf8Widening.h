// UTF-8 to UTF-16 widening for the XML reader's file loading, the same on every platform. ASCII
// is widened a vector at a time (the vector width is the level in use, platform/simd.h), other
// characters as the UTF-8 code page decodes them (platform/utf8sequence.h).
#pragma once
#include <cstddef>

#include "platform/simd.h"

namespace plat {

// Widens `n` bytes of UTF-8 into `out`, which has room for `n` units (never more units than
// bytes come out). Bytes that are not UTF-8 become U+FFFD one by one; 0 bytes are kept. Returns
// the units written. The level in use is used unless one is given (one SimdLevelAvailable says
// this processor can run), for tests that hold each path to the same results.
size_t WidenUtf8(const unsigned char* s, size_t n, char16_t* out);
size_t WidenUtf8(SimdLevel level, const unsigned char* s, size_t n, char16_t* out);

// The units WidenUtf8 gives for text that is all UTF-8, counted a vector at a time: bytes that
// are not continuation bytes, plus one for each 4-byte sequence. Text that is not UTF-8 may
// widen to another count. The same pass sets `*zeroByte` (when given) to whether a 0 byte is
// among the n.
size_t CountUtf8Units(const unsigned char* s, size_t n, bool* zeroByte = nullptr);
size_t CountUtf8Units(SimdLevel level, const unsigned char* s, size_t n, bool* zeroByte = nullptr);

}  // namespace plat

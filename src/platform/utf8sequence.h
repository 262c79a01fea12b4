// One UTF-8 sequence decoded, as the UTF-8 code page decodes it (platform/codepage.h on POSIX)
// and as the XML reader's widening decodes what its vector paths leave to it; inline, so that
// the widening's loops keep it in line.
#pragma once
#include <cstddef>

namespace plat {

// Decodes one multi-byte sequence starting at s[0] (a byte of 0x80 or more, n bytes available).
// Returns its length and the code point, or 0 when the bytes are not UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
inline size_t DecodeUtf8Sequence(const unsigned char* s, size_t n, unsigned& codePoint) {
  const unsigned c = s[0];
  if (c < 0xC2 || c > 0xF4) return 0;
  const size_t len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (len > n) return 0;
  unsigned cp = c & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if ((s[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[k] & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  codePoint = cp;
  return len;
}

}  // namespace plat

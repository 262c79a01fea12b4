// One UTF-8 sequence decoded, shared by the POSIX UTF-8 code page and the XML reader's widening.
#include "platform/utf8sequence.h"

namespace plat {

size_t DecodeUtf8Sequence(const unsigned char* s, size_t n, unsigned& codePoint) {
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

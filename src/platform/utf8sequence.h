// One UTF-8 sequence decoded, as the UTF-8 code page decodes it (platform/codepage.h on POSIX)
// and as the XML reader's widening decodes what its vector paths leave to it.
#pragma once
#include <cstddef>

namespace plat {

// Decodes one multi-byte sequence starting at s[0] (a byte of 0x80 or more, n bytes available).
// Returns its length and the code point, or 0 when the bytes are not UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
size_t DecodeUtf8Sequence(const unsigned char* s, size_t n, unsigned& codePoint);

}  // namespace plat

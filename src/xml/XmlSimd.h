// Vectorised searches over UTF-16 text, used by the scanner and the parser to skip text runs,
// quoted values and names eight units at a time. Every search also stops at a 0 unit, which
// ends the text. Without SSE2 (the i686 builds) the same searches run one unit at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xmlsimd {

// The first unit in [p, end) equal to a, b or 0; `end` when there is none.
inline const char16_t* FindFirstOf(const char16_t* p, const char16_t* end, char16_t a, char16_t b) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  const __m128i zero = _mm_setzero_si128();
  for (; end - p >= 8; p += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                               _mm_cmpeq_epi16(v, zero));
    if (int mask = _mm_movemask_epi8(hit)) return p + (__builtin_ctz(mask) >> 1);
  }
#endif
  for (; p < end; ++p)
    if (*p == a || *p == b || *p == 0) return p;
  return end;
}

// The first unit in [p, end) not above `limit` (0 included); `end` when there is none.
inline const char16_t* FindAtMost(const char16_t* p, const char16_t* end, char16_t limit) {
#if defined(__SSE2__)
  const __m128i vl = _mm_set1_epi16(static_cast<short>(limit));
  const __m128i zero = _mm_setzero_si128();
  for (; end - p >= 8; p += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Unsigned v <= limit exactly when the saturating difference is 0.
    __m128i hit = _mm_cmpeq_epi16(_mm_subs_epu16(v, vl), zero);
    if (int mask = _mm_movemask_epi8(hit)) return p + (__builtin_ctz(mask) >> 1);
  }
#endif
  for (; p < end; ++p)
    if (*p <= limit) return p;
  return end;
}

#if defined(__SSE2__)
// Where the characters that matter inside a start tag lie among the 16 units at p, one bit per
// unit (bit 0 for p[0]). A 0 unit is in every mask.
struct TagMasks {
  unsigned outside;  // ">", "=" or 0
  unsigned dquote;   // '"' or 0
  unsigned squote;   // "'" or 0
};

inline TagMasks TagWindow(const char16_t* p) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i zero = _mm_setzero_si128();
  auto bits = [&](char16_t c1, char16_t c2) {
    const __m128i v1 = _mm_set1_epi16(static_cast<short>(c1));
    const __m128i v2 = _mm_set1_epi16(static_cast<short>(c2));
    const __m128i ha = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, v1), _mm_cmpeq_epi16(a, v2)),
                                    _mm_cmpeq_epi16(a, zero));
    const __m128i hb = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(b, v1), _mm_cmpeq_epi16(b, v2)),
                                    _mm_cmpeq_epi16(b, zero));
    // Each 16-bit lane is 0 or -1; packing keeps one byte per unit.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ha, hb)));
  };
  return {bits(u'>', u'='), bits(u'"', u'"'), bits(u'\'', u'\'')};
}
#endif

}  // namespace xmlsimd

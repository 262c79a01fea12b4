// Vectorised work over UTF-16 text: searches that skip text runs, quoted values and names 16
// units at a time (every search also stops at a 0 unit, which ends the text), and the bit masks
// of a 64-unit window of a start tag.
//
// Each way of doing it is a struct of static functions the scanner and the parser are templates
// over: ScalarOps (one unit at a time), Sse2Ops and Avx512Ops (512-bit compares for the masks).
// Each is compiled for its instruction set whatever the build's target (the i686 builds assume no
// SSE2), and the level in use (platform/simd.h) picks one at run time. Functions that use them
// are compiled for the same instruction set (KF_XML_TARGET_*), so that they are inlined.
#pragma once

#include <cstdint>

#include "platform/simd.h"

#if defined(__i386__) || defined(__x86_64__)
#define KF_XML_X86 1
#include <immintrin.h>
#define KF_XML_TARGET_SSE2 __attribute__((target("sse2")))
#endif
// 512-bit vectors where the processor has them (x86-64 outside Windows, whose compilers cannot
// keep spilled 512-bit vectors aligned on the stack).
#if defined(__x86_64__) && !defined(_WIN32)
#define KF_XML_AVX512 1
#define KF_XML_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,pclmul")))
#endif

namespace xmlsimd {

// What matters in a start tag among the 64 units at p, one bit per unit (bit 0 for p[0]).
struct TagBits {
  uint64_t gt;       // ">"
  uint64_t eq;       // "="
  uint64_t dquote;   // '"'
  uint64_t odd;      // "'" or 0: left to the general scanner
  uint64_t nameEnd;  // a unit up to 0x20 (the spaces and 0 among them), "/" or ">"
};

// Bit i of the result is the parity of the bits 0 to i of x.
inline uint64_t PrefixParity(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

struct ScalarOps {
  // The first unit in [p, end) equal to a, b or 0; `end` when there is none. a and b are ASCII
  // characters below 0x7F.
  static const char16_t* FindFirstOf(const char16_t* p, const char16_t* end, char16_t a,
                                     char16_t b) {
    for (; p < end; ++p)
      if (*p == a || *p == b || *p == 0) return p;
    return end;
  }

  // The first unit in [p, end) not above `limit` (0 included); `end` when there is none.
  static const char16_t* FindAtMost(const char16_t* p, const char16_t* end, char16_t limit) {
    for (; p < end; ++p)
      if (*p <= limit) return p;
    return end;
  }

  static TagBits Bits64(const char16_t* p) {
    TagBits bits{};
    for (int i = 0; i < 64; ++i) {
      const char16_t c = p[i];
      const uint64_t bit = uint64_t{1} << i;
      if (c == u'>') bits.gt |= bit;
      if (c == u'=') bits.eq |= bit;
      if (c == u'"') bits.dquote |= bit;
      if (c == u'\'' || c == 0) bits.odd |= bit;
      if (c <= 0x20 || c == u'/' || c == u'>') bits.nameEnd |= bit;
    }
    return bits;
  }

  static uint64_t Parity(uint64_t x) { return PrefixParity(x); }
};

#if KF_XML_X86
struct Sse2Ops {
  KF_XML_TARGET_SSE2 static const char16_t* FindFirstOf(const char16_t* p, const char16_t* end,
                                                        char16_t a, char16_t b) {
    const __m128i va = _mm_set1_epi8(static_cast<char>(a));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
      // One byte per unit: units above 0x7F saturate to 0x7F or 0x80, which match neither.
      const __m128i v = _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                       _mm_cmpeq_epi8(v, zero));
      if (const int mask = _mm_movemask_epi8(hit))
        return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return ScalarOps::FindFirstOf(p, end, a, b);
  }

  KF_XML_TARGET_SSE2 static const char16_t* FindAtMost(const char16_t* p, const char16_t* end,
                                                       char16_t limit) {
    const __m128i vl = _mm_set1_epi16(static_cast<short>(limit));
    const __m128i zero = _mm_setzero_si128();
    for (; end - p >= 8; p += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // Unsigned v <= limit exactly when the saturating difference is 0.
      const __m128i hit = _mm_cmpeq_epi16(_mm_subs_epu16(v, vl), zero);
      if (const int mask = _mm_movemask_epi8(hit)) return p + (__builtin_ctz(mask) >> 1);
    }
    return ScalarOps::FindAtMost(p, end, limit);
  }

  KF_XML_TARGET_SSE2 static __m128i Equal(__m128i v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
  }

  // The mask of 16 compared bytes, at bits 16k to 16k+15.
  KF_XML_TARGET_SSE2 static uint64_t Mask(__m128i hit, int k) {
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * k);
  }

  KF_XML_TARGET_SSE2 static TagBits Bits64(const char16_t* p) {
    TagBits bits{};
    for (int k = 0; k < 4; ++k) {
      // One byte per unit: units above 0x7F saturate to 0x7F or 0x80, which are none of these.
      const __m128i v =
          _mm_packs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 8)));
      const __m128i gt = Equal(v, '>');
      const __m128i low =
          _mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(0x20)), _mm_setzero_si128());
      bits.gt |= Mask(gt, k);
      bits.eq |= Mask(Equal(v, '='), k);
      bits.dquote |= Mask(Equal(v, '"'), k);
      bits.odd |= Mask(_mm_or_si128(Equal(v, '\''), Equal(v, 0)), k);
      bits.nameEnd |= Mask(_mm_or_si128(_mm_or_si128(low, Equal(v, '/')), gt), k);
    }
    return bits;
  }

  static uint64_t Parity(uint64_t x) { return PrefixParity(x); }
};
#endif

#if KF_XML_AVX512
// The searches as with SSE2; the masks with two 32-unit compares each, the parity in one
// carry-less multiplication by all ones.
struct Avx512Ops : Sse2Ops {
  // Bit i for unit i of a and, from bit 32 on, of b.
  KF_XML_TARGET_AVX512 static uint64_t Join(__mmask32 a, __mmask32 b) {
    return static_cast<uint64_t>(a) | static_cast<uint64_t>(b) << 32;
  }

  KF_XML_TARGET_AVX512 static uint64_t Equal64(__m512i a, __m512i b, char16_t c) {
    const __m512i v = _mm512_set1_epi16(static_cast<short>(c));
    return Join(_mm512_cmpeq_epi16_mask(a, v), _mm512_cmpeq_epi16_mask(b, v));
  }

  KF_XML_TARGET_AVX512 static TagBits Bits64(const char16_t* p) {
    const __m512i a = _mm512_loadu_si512(p);
    const __m512i b = _mm512_loadu_si512(p + 32);
    const __m512i space = _mm512_set1_epi16(0x20);
    TagBits bits;
    bits.gt = Equal64(a, b, u'>');
    bits.eq = Equal64(a, b, u'=');
    bits.dquote = Equal64(a, b, u'"');
    bits.odd = Equal64(a, b, u'\'') | Equal64(a, b, 0);
    bits.nameEnd = Join(_mm512_cmple_epu16_mask(a, space), _mm512_cmple_epu16_mask(b, space)) |
                   Equal64(a, b, u'/') | bits.gt;
    return bits;
  }

  KF_XML_TARGET_AVX512 static uint64_t Parity(uint64_t x) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), _mm_set1_epi8(-1), 0);
    return static_cast<uint64_t>(_mm_cvtsi128_si64(product));
  }
};
#endif

// Which of the structs above a level uses: the 128-bit searches from SSE2 up to AVX2, the
// 512-bit masks with AVX-512.
enum class Ops { kScalar, kSse2, kAvx512 };

inline Ops OpsFor(plat::SimdLevel level) {
#if KF_XML_AVX512
  if (level == plat::SimdLevel::kAvx512) return Ops::kAvx512;
#endif
#if KF_XML_X86
  if (level != plat::SimdLevel::kScalar) return Ops::kSse2;
#endif
  (void)level;
  return Ops::kScalar;
}

// The ops of the level in use.
inline Ops OpsInUse() {
  return OpsFor(plat::SimdLevelInUse());
}

}  // namespace xmlsimd

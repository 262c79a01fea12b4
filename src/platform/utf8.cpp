// UTF-8 to UTF-16 widening. Each path is one loop: an ASCII run is widened a vector at a time
// (the whole vector is stored, the units past the run are written over afterwards), then the
// characters up to the next ASCII byte are decoded one by one, 3-byte sequences (Chinese text)
// without the general decoder. The vector paths are compiled for their instruction sets whatever
// the build's target (the i686 builds assume no SSE2) and chosen when the processor has them.
#include "platform/utf8.h"

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#define KF_UTF8_X86 1
#include <immintrin.h>
#define KF_TARGET(isa) __attribute__((target(isa)))
#endif
// The 512-bit path is left out of Windows builds: mingw's gcc cannot align the stack for 512-bit
// vectors it spills there.
#if defined(__x86_64__) && !defined(_WIN32)
#define KF_UTF8_AVX512 1
#endif

#define KF_ALWAYS_INLINE inline __attribute__((always_inline))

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

namespace {

// Decodes the character at s[i] (a byte of 0x80 or more), advancing i and w.
KF_ALWAYS_INLINE void WidenOneNonAscii(const unsigned char* s, size_t n, size_t& i, char16_t* out,
                                       size_t& w) {
  const unsigned c = s[i];
  if ((c & 0xF0) == 0xE0 && n - i >= 3) {
    const unsigned c1 = s[i + 1], c2 = s[i + 2];
    const unsigned cp = (c & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F);
    if (((c1 & 0xC0) | (c2 & 0xC0) << 8) == 0x8080 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
      out[w++] = static_cast<char16_t>(cp);
      i += 3;
      return;
    }
  }
  unsigned cp = 0xFFFD;
  size_t len = DecodeUtf8Sequence(s + i, n - i, cp);
  if (!len) len = 1;
  if (cp >= 0x10000) {
    out[w++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out[w++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    out[w++] = static_cast<char16_t>(cp);
  }
  i += len;
}

// The loop every path shares, written out in each path so that its vector code is compiled
// for the path's instruction set. `ascii` widens the ASCII run at the start of its n bytes into
// its output (which has room for n units) and returns the run's length; `threeByte` decodes the
// run of 3-byte sequences at the start of its n bytes the same way and returns the units (it may
// stop early; the character it stops at is decoded on its own).
#define KF_WIDEN_LOOP(ascii, threeByte)                             \
  size_t i = 0, w = 0;                                              \
  while (i < n) {                                                   \
    const size_t run = ascii(s + i, n - i, out + w);                \
    i += run;                                                       \
    w += run;                                                       \
    while (i < n && s[i] >= 0x80) {                                 \
      const size_t units = threeByte(s + i, n - i, out + w);        \
      i += 3 * units;                                               \
      w += units;                                                   \
      if (i < n && s[i] >= 0x80) WidenOneNonAscii(s, n, i, out, w); \
    }                                                               \
  }                                                                 \
  return w

KF_ALWAYS_INLINE size_t NoThreeByteBlocks(const unsigned char*, size_t, char16_t*) {
  return 0;
}

KF_ALWAYS_INLINE size_t AsciiScalar(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0;
  for (; i < n && s[i] < 0x80; ++i) out[i] = s[i];
  return i;
}

size_t WidenScalar(const unsigned char* s, size_t n, char16_t* out) {
  KF_WIDEN_LOOP(AsciiScalar, NoThreeByteBlocks);
}

size_t CountScalar(const unsigned char* s, size_t n, bool* zeroByte) {
  size_t units = 0;
  bool zero = false;
  for (size_t i = 0; i < n; ++i) {
    units += (s[i] & 0xC0) != 0x80;
    units += s[i] >= 0xF0;
    zero |= s[i] == 0;
  }
  if (zeroByte) *zeroByte = zero;
  return units;
}

#if KF_UTF8_X86

KF_TARGET("sse2") inline size_t AsciiSse2(const unsigned char* s, size_t n, char16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; n - i >= 16; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    if (const int mask = _mm_movemask_epi8(v)) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  return i + AsciiScalar(s + i, n - i, out + i);
}

KF_TARGET("sse2") size_t WidenSse2(const unsigned char* s, size_t n, char16_t* out) {
  KF_WIDEN_LOOP(AsciiSse2, NoThreeByteBlocks);
}

// Where the characters start among 12 bytes: for each mask of the bytes that are not
// continuation bytes (bit i for byte i), the positions of the first eight or fewer characters
// (byte j of `positions` for character j, 0x80 past the last), how many there are and where the
// last of them starts.
struct StartPositions {
  uint64_t positions[4096] = {};
  uint8_t count[4096] = {};
  uint8_t last[4096] = {};
  constexpr StartPositions() {
    for (unsigned mask = 0; mask < 4096; ++mask) {
      unsigned k = 0;
      for (unsigned byte = 0; byte < 12 && k < 8; ++byte) {
        if (!(mask >> byte & 1)) continue;
        positions[mask] |= uint64_t{byte} << (8 * k++);
        last[mask] = static_cast<uint8_t>(byte);
      }
      for (unsigned j = k; j < 8; ++j) positions[mask] |= uint64_t{0x80} << (8 * j);
      count[mask] = static_cast<uint8_t>(k);
    }
  }
};
constexpr StartPositions kStarts;

// ASCII and 3-byte sequences (Chinese text, with its markup) from 16 bytes (v): the
// characters that start in the first 12 bytes, eight at most, each worked out from the byte it
// starts at and the two after it (gathered into 16-bit lanes by shuffles the table above gives),
// ASCII taken as it is. Writes 8 units (the characters, then whatever), sets `units` to the
// characters and returns the bytes used, or returns 0 for bytes the scalar decoder reads
// differently: another lead byte, continuation bytes that do not match their leads exactly, an
// overlong form or a surrogate.
KF_TARGET("ssse3")
KF_ALWAYS_INLINE size_t MixedBlockSsse3(__m128i v, char16_t* out, size_t& units) {
  const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
  const unsigned cont =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
  const unsigned three = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
      _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xF0))), _mm_set1_epi8(-32))));
  const unsigned starts = ~cont & 0xFFF;
  const unsigned last = kStarts.last[starts];
  const unsigned used = last + 1 + 2 * (three >> last & 1);
  if (((high & ~cont & ~three) | (cont ^ (three << 1 | three << 2))) & ((1u << used) - 1)) return 0;
  // Lane j: the start of character j in both bytes; 0x80 (a shuffle's 0) past the last.
  const __m128i at = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kStarts.positions[starts]));
  const __m128i starts16 = _mm_unpacklo_epi8(at, at);
  const __m128i leads =
      _mm_shuffle_epi8(v, _mm_or_si128(starts16, _mm_set1_epi16(static_cast<short>(0x8000))));
  // c1 << 8 | c2: the two bytes after the lead.
  const __m128i pairs = _mm_shuffle_epi8(v, _mm_add_epi16(starts16, _mm_set1_epi16(0x0102)));
  const __m128i cp =
      _mm_or_si128(_mm_slli_epi16(leads, 12),
                   _mm_or_si128(_mm_srli_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x3F00)), 2),
                                _mm_and_si128(pairs, _mm_set1_epi16(0x003F))));
  const __m128i ascii = _mm_cmplt_epi16(leads, _mm_set1_epi16(0x80));  // lanes past the last too
  const __m128i top = _mm_and_si128(cp, _mm_set1_epi16(static_cast<short>(0xF800)));
  const __m128i bad =
      _mm_andnot_si128(ascii, _mm_or_si128(_mm_cmpeq_epi16(top, _mm_setzero_si128()),
                                           _mm_cmpeq_epi16(top, _mm_set1_epi16(-0x2800))));
  if (_mm_movemask_epi8(bad)) return 0;  // overlong or a surrogate
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_or_si128(_mm_and_si128(ascii, leads), _mm_andnot_si128(ascii, cp)));
  units = kStarts.count[starts];
  return used;
}

// The block at s[i] (v, its first 16 bytes) as above, or when it is irregular its first
// character alone.
KF_TARGET("ssse3")
KF_ALWAYS_INLINE void WidenMixedSsse3(const unsigned char* s, size_t n, __m128i v, size_t& i,
                                      char16_t* out, size_t& w) {
  size_t units = 0;
  if (const size_t used = MixedBlockSsse3(v, out + w, units)) {
    i += used;
    w += units;
  } else if (s[i] < 0x80) {
    out[w++] = s[i++];
  } else {
    WidenOneNonAscii(s, n, i, out, w);
  }
}

// 16 bytes at a time: ASCII widened as it is, anything else as a mixed block. The last bytes
// one by one.
KF_TARGET("ssse3") size_t WidenSsse3(const unsigned char* s, size_t n, char16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0, w = 0;
  while (n - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (_mm_movemask_epi8(v)) {
      WidenMixedSsse3(s, n, v, i, out, w);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w + 8), _mm_unpackhi_epi8(v, zero));
    i += 16;
    w += 16;
  }
  return w + WidenScalar(s + i, n - i, out + w);
}

KF_TARGET("avx2") inline size_t AsciiAvx2(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0;
  for (; n - i >= 32; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16),
                        _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
    if (const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(v)))
      return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  return i + AsciiSse2(s + i, n - i, out + i);
}

// Eight 3-byte sequences (Chinese text) at a time: the lead and continuation bytes of four
// characters in each 12 bytes are gathered into 16-bit lanes, checked as the scalar decoder
// checks them (lead 0xE0-0xEF, continuation bytes, no overlong form, no surrogate) and
// combined. The characters up to the first one that fails are kept.
KF_TARGET("avx2") inline size_t ThreeByteAvx2(const unsigned char* s, size_t n, char16_t* out) {
  // Per 128-bit half: word j (0-3) of `pairs` is c1 << 8 | c2 of character j, of `leads` its
  // lead byte; words 4-7 are 0 and fail the checks.
  const __m256i pairsOrder =
      _mm256_setr_epi8(2, 1, 5, 4, 8, 7, 11, 10, -1, -1, -1, -1, -1, -1, -1, -1,  //
                       2, 1, 5, 4, 8, 7, 11, 10, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i leadsOrder =
      _mm256_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                       0, -1, 3, -1, 6, -1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  size_t units = 0;
  for (size_t i = 0; n - i >= 32; i += 24, units += 8) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 12));
    const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
    const __m256i pairs = _mm256_shuffle_epi8(v, pairsOrder);
    const __m256i leads = _mm256_shuffle_epi8(v, leadsOrder);
    const __m256i cp = _mm256_or_si256(
        _mm256_slli_epi16(leads, 12),
        _mm256_or_si256(_mm256_srli_epi16(_mm256_and_si256(pairs, _mm256_set1_epi16(0x3F00)), 2),
                        _mm256_and_si256(pairs, _mm256_set1_epi16(0x003F))));
    const __m256i top = _mm256_and_si256(cp, _mm256_set1_epi16(static_cast<short>(0xF800)));
    const __m256i bad = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi16(top, _mm256_setzero_si256()),
                        _mm256_cmpeq_epi16(top, _mm256_set1_epi16(static_cast<short>(0xD800)))),
        _mm256_or_si256(
            _mm256_xor_si256(_mm256_cmpeq_epi16(_mm256_and_si256(leads, _mm256_set1_epi16(0xF0)),
                                                _mm256_set1_epi16(0xE0)),
                             _mm256_set1_epi16(-1)),
            _mm256_xor_si256(
                _mm256_cmpeq_epi16(
                    _mm256_and_si256(pairs, _mm256_set1_epi16(static_cast<short>(0xC0C0))),
                    _mm256_set1_epi16(static_cast<short>(0x8080))),
                _mm256_set1_epi16(-1))));
    // Words 0-3 of both halves side by side: the eight characters in order.
    const __m128i chars = _mm256_castsi256_si128(_mm256_permute4x64_epi64(cp, 0x08));
    const unsigned failed = static_cast<unsigned>(
        _mm_movemask_epi8(_mm256_castsi256_si128(_mm256_permute4x64_epi64(bad, 0x08))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + units), chars);
    if (failed) return units + static_cast<size_t>(__builtin_ctz(failed)) / 2;
  }
  return units;
}

// As WidenSsse3, with ASCII 32 bytes at a time.
KF_TARGET("avx2") size_t WidenAvx2(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0, w = 0;
  while (n - i >= 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_movemask_epi8(v)) {
      WidenMixedSsse3(s, n, _mm256_castsi256_si128(v), i, out, w);
      continue;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + w),
                        _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + w + 16),
                        _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
    i += 32;
    w += 32;
  }
  return w + WidenSsse3(s + i, n - i, out + w);
}

// Counting: per byte lane, continuation bytes (0x80-0xBF, below -64 as signed) are subtracted
// and 4-byte lead bytes (0xF0-0xFF, -16 to -1) added. The byte counters are summed before 255
// vectors can overflow them. 0 bytes are noted on the way.
KF_TARGET("sse2") size_t CountSse2(const unsigned char* s, size_t n, bool* zeroByte) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i contLimit = _mm_set1_epi8(-64), fourLimit = _mm_set1_epi8(-17);
  uint64_t cont = 0, four = 0;
  __m128i zeros = zero;
  size_t i = 0;
  while (n - i >= 16) {
    __m128i contAcc = zero, fourAcc = zero;
    for (int k = 0; k < 255 && n - i >= 16; ++k, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      contAcc = _mm_sub_epi8(contAcc, _mm_cmplt_epi8(v, contLimit));
      fourAcc = _mm_sub_epi8(fourAcc,
                             _mm_and_si128(_mm_cmpgt_epi8(v, fourLimit), _mm_cmplt_epi8(v, zero)));
      zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(v, zero));
    }
    const __m128i c = _mm_sad_epu8(contAcc, zero), f = _mm_sad_epu8(fourAcc, zero);
    cont += static_cast<uint64_t>(_mm_cvtsi128_si32(c)) +
            static_cast<uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(c, 8)));
    four += static_cast<uint64_t>(_mm_cvtsi128_si32(f)) +
            static_cast<uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(f, 8)));
  }
  bool zeroInTail = false;
  const size_t tail = CountScalar(s + i, n - i, zeroByte ? &zeroInTail : nullptr);
  if (zeroByte) *zeroByte = _mm_movemask_epi8(zeros) || zeroInTail;
  return i - cont + four + tail;
}

#endif  // KF_UTF8_X86

#if KF_UTF8_AVX512

#define KF_AVX512 "avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,popcnt"

KF_TARGET(KF_AVX512) KF_ALWAYS_INLINE uint64_t BytesAtLeast(__m512i v, int byte) {
  return _cvtmask64_u64(_mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(byte))));
}

KF_TARGET(KF_AVX512) KF_ALWAYS_INLINE uint64_t BytesEqual(__m512i v, int byte) {
  return _cvtmask64_u64(_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(byte))));
}

// The bits of b where m has them set, of c elsewhere.
KF_TARGET(KF_AVX512) KF_ALWAYS_INLINE __m512i BitSelect(__m512i m, __m512i b, __m512i c) {
  return _mm512_ternarylogic_epi32(c, b, m, 0xD8);
}

// The 64 bytes at s (v; 66 bytes readable) when they hold only ASCII, 2- and 3-byte sequences,
// the last of which may end in the two bytes after the block: for every byte, the character it
// would start is worked out from it and the two bytes after it (the block shifted by 1 and 2),
// as a low and a high byte; those of the bytes that are not continuation bytes are gathered
// (vpcompressb) and interleaved into units. Writes 64 units (the characters, then whatever), sets
// `units` to the characters and returns the bytes used, or returns 0 for a block the scalar
// decoder reads differently: a byte of 0xF0 or more, continuation bytes that do not match their
// leads exactly, an overlong form or a surrogate.
KF_TARGET(KF_AVX512)
inline size_t MixedBlockAvx512(const unsigned char* s, __m512i v, char16_t* out, size_t& units) {
  const __m512i v1 = _mm512_loadu_si512(s + 1), v2 = _mm512_loadu_si512(s + 2);
  const uint64_t multi = BytesAtLeast(v, 0xC0), three = BytesAtLeast(v, 0xE0);
  const uint64_t cont = BytesAtLeast(v, 0x80) & ~multi;
  // Continuation bytes the leads call for, in the block and in the two bytes after it.
  const uint64_t expected = multi << 1 | three << 2;
  const uint64_t expectedAfter = multi >> 63 | (three >> 62 & 1) | (three >> 63) << 1;
  const uint64_t contAfter = (BytesAtLeast(v2, 0x80) & ~BytesAtLeast(v2, 0xC0)) >> 62;
  const uint64_t secondHigh = BytesAtLeast(v1, 0xA0);
  const uint64_t irregular = BytesAtLeast(v, 0xF0) | (cont ^ expected) |
                             (expectedAfter & ~contAfter) |
                             (multi & ~BytesAtLeast(v, 0xC2)) |     // 0xC0 0x80: overlong
                             (BytesEqual(v, 0xE0) & ~secondHigh) |  // 0xE0 0x80 0x80: overlong
                             (BytesEqual(v, 0xED) & secondHigh);    // 0xED 0xA0 0x80: surrogate
  if (irregular) return 0;

  const __m512i low6 = _mm512_set1_epi8(0x3F), low4 = _mm512_set1_epi8(0x0F);
  const __mmask64 multiMask = _cvtu64_mask64(multi), threeMask = _cvtu64_mask64(three);
  // 2 bytes: 110aaabb 10cccccc -> 00000aaa bbcccccc; 3 bytes: 1110aaaa 10bbbbcc 10dddddd ->
  // aaaabbbb ccdddddd. The 16-bit shifts carry bits into the neighbouring byte only where the
  // selects replace them.
  __m512i lowByte =
      _mm512_mask_mov_epi8(v, multiMask, BitSelect(low6, v1, _mm512_slli_epi16(v, 6)));
  lowByte = _mm512_mask_mov_epi8(lowByte, threeMask, BitSelect(low6, v2, _mm512_slli_epi16(v1, 6)));
  __m512i highByte = _mm512_and_si512(_mm512_srli_epi16(v, 2), _mm512_set1_epi8(0x07));
  highByte = _mm512_maskz_mov_epi8(multiMask, highByte);
  highByte = _mm512_mask_mov_epi8(
      highByte, threeMask, BitSelect(low4, _mm512_srli_epi16(v1, 2), _mm512_slli_epi16(v, 4)));
  const __mmask64 leads = _cvtu64_mask64(~cont);
  const __m512i lows = _mm512_maskz_compress_epi8(leads, lowByte);
  const __m512i highs = _mm512_maskz_compress_epi8(leads, highByte);
  // Byte 2k of the first 64 output bytes is low byte k, byte 2k+1 high byte k (64 + k picks
  // from `highs`); the second 64 take k + 32.
  const __m512i firstOrder = _mm512_set_epi64(
      0x5F1F5E1E5D1D5C1C, 0x5B1B5A1A59195818, 0x5717561655155414, 0x5313521251115010,
      0x4F0F4E0E4D0D4C0C, 0x4B0B4A0A49094808, 0x4707460645054404, 0x4303420241014000);
  const __m512i secondOrder = _mm512_add_epi8(firstOrder, _mm512_set1_epi8(32));
  _mm512_storeu_si512(out, _mm512_permutex2var_epi8(lows, firstOrder, highs));
  _mm512_storeu_si512(out + 32, _mm512_permutex2var_epi8(lows, secondOrder, highs));
  units = static_cast<size_t>(_mm_popcnt_u64(~cont));
  return 64 + static_cast<size_t>(_mm_popcnt_u64(expectedAfter));
}

// 64 bytes at a time: ASCII widened as it is, mixed blocks as above, and a block that fails
// their checks decoded one character at a time up to its end. The last bytes go the AVX2 way.
KF_TARGET(KF_AVX512) size_t WidenAvx512(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0, w = 0;
  while (n - i >= 66) {
    const __m512i v = _mm512_loadu_si512(s + i);
    if (!_cvtmask64_u64(_mm512_movepi8_mask(v))) {
      _mm512_storeu_si512(
          out + w,
          _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i))));
      _mm512_storeu_si512(
          out + w + 32,
          _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32))));
      i += 64;
      w += 64;
      continue;
    }
    size_t units = 0;
    if (const size_t used = MixedBlockAvx512(s + i, v, out + w, units)) {
      i += used;
      w += units;
      continue;
    }
    for (const size_t end = i + 64; i < end;) {
      if (s[i] < 0x80)
        out[w++] = s[i++];
      else
        WidenOneNonAscii(s, n, i, out, w);
    }
  }
  return w + WidenAvx2(s + i, n - i, out + w);
}

KF_TARGET(KF_AVX512) size_t CountAvx512(const unsigned char* s, size_t n, bool* zeroByte) {
  size_t units = 0, i = 0;
  __mmask64 zeros = 0;
  for (; n - i >= 64; i += 64) {
    const __m512i v = _mm512_loadu_si512(s + i);
    const __mmask64 cont = _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(-64));
    const __mmask64 four = _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(0xF0)));
    units += 64 - static_cast<size_t>(_mm_popcnt_u64(_cvtmask64_u64(cont))) +
             static_cast<size_t>(_mm_popcnt_u64(_cvtmask64_u64(four)));
    zeros = _kor_mask64(zeros, _mm512_testn_epi8_mask(v, v));
  }
  bool zeroInTail = false;
  units += CountScalar(s + i, n - i, zeroByte ? &zeroInTail : nullptr);
  if (zeroByte) *zeroByte = _cvtmask64_u64(zeros) || zeroInTail;
  return units;
}

#endif  // KF_UTF8_AVX512

}  // namespace

size_t WidenUtf8(SimdLevel level, const unsigned char* s, size_t n, char16_t* out) {
  switch (level) {
#if KF_UTF8_AVX512
    case SimdLevel::kAvx512:
      return WidenAvx512(s, n, out);
#endif
#if KF_UTF8_X86
    case SimdLevel::kAvx2:
      return WidenAvx2(s, n, out);
    case SimdLevel::kSsse3:
      return WidenSsse3(s, n, out);
    case SimdLevel::kSse2:
      return WidenSse2(s, n, out);
#endif
    default:
      return WidenScalar(s, n, out);
  }
}

size_t WidenUtf8(const unsigned char* s, size_t n, char16_t* out) {
  return WidenUtf8(SimdLevelInUse(), s, n, out);
}

size_t CountUtf8Units(SimdLevel level, const unsigned char* s, size_t n, bool* zeroByte) {
  switch (level) {
#if KF_UTF8_AVX512
    case SimdLevel::kAvx512:
      return CountAvx512(s, n, zeroByte);
#endif
#if KF_UTF8_X86
    case SimdLevel::kAvx2:  // counting is bound by memory: 256-bit vectors gain nothing
    case SimdLevel::kSsse3:
    case SimdLevel::kSse2:
      return CountSse2(s, n, zeroByte);
#endif
    default:
      return CountScalar(s, n, zeroByte);
  }
}

size_t CountUtf8Units(const unsigned char* s, size_t n, bool* zeroByte) {
  return CountUtf8Units(SimdLevelInUse(), s, n, zeroByte);
}

}  // namespace plat

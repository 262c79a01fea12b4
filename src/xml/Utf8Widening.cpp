// UTF-8 to UTF-16 widening. The scalar and SSE2 paths widen an ASCII run at a time (SSE2: a vector
// at a time, the whole vector stored, the units past the run written over afterwards), then decode
// the characters up to the next ASCII byte one by one, 3-byte sequences (Chinese text) without the
// general decoder. The SSSE3 and AVX2 paths decode ASCII mixed with 3-byte sequences a vector at a
// time, the AVX-512 path ASCII mixed with 2- and 3-byte sequences. The vector paths are compiled
// for their instruction sets whatever the build's target (the i686 builds assume no SSE2) and
// chosen by the level in use (platform/simd.h).
#include "xml/Utf8Widening.h"

#include <cstdint>

#include "platform/utf8sequence.h"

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

// The loop of the scalar and SSE2 paths, written out in each so that its vector code is compiled
// for the path's instruction set. `ascii` widens the ASCII run at the start of its n bytes into
// its output (which has room for n units) and returns the run's length; the characters up to the
// next ASCII byte are decoded one by one.
#define KF_WIDEN_LOOP(ascii)                                         \
  size_t i = 0, w = 0;                                               \
  while (i < n) {                                                    \
    const size_t run = ascii(s + i, n - i, out + w);                 \
    i += run;                                                        \
    w += run;                                                        \
    while (i < n && s[i] >= 0x80) WidenOneNonAscii(s, n, i, out, w); \
  }                                                                  \
  return w

KF_ALWAYS_INLINE size_t AsciiScalar(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0;
  for (; i < n && s[i] < 0x80; ++i) out[i] = s[i];
  return i;
}

size_t WidenScalar(const unsigned char* s, size_t n, char16_t* out) {
  KF_WIDEN_LOOP(AsciiScalar);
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
  KF_WIDEN_LOOP(AsciiSse2);
}

// The mixed paths (SSSE3, AVX2) take 64 bytes at a time. Bit masks of the 64 bytes say which
// bytes are ASCII, continuation bytes and 3-byte leads, and which are irregular: any other lead
// byte, a continuation byte no lead calls for or a lead without its continuation bytes, an
// overlong 3-byte form or a surrogate. 64 bytes of ASCII are widened as they are; otherwise the
// bytes are decoded in windows of 14 to 16 bytes: the characters that start in the first 14 bytes
// of a window (ASCII and 3-byte sequences, Chinese text with its markup), 7 bytes at a time, each
// worked out in a 16-bit lane from the byte it starts at and the two after it, gathered by a
// shuffle the table below gives for the 7 bytes' mask of character starts. The next window starts
// at the next character; only that step (shifts of the masks) links one window to the next. A
// window that holds an irregular byte ends the vector work on these 64 bytes: they are decoded
// one character at a time, as the scalar path decodes them.
struct WindowShuffles {
  // Lane j: character j's lead byte if it is a 3-byte lead (else 0), and its two other bytes as
  // c1 << 8 | c2, or the ASCII byte in the low half. An index with its top bit set gives 0.
  uint8_t leads[256][16] = {};
  uint8_t pairs[256][16] = {};
  uint8_t count[256] = {};
  // Indexed by the mask of the 7 bytes' character starts and the start after them (bit 7): a
  // character is ASCII when the next one starts at the next byte, else a 3-byte sequence.
  constexpr WindowShuffles() {
    for (unsigned mask = 0; mask < 256; ++mask) {
      unsigned k = 0;
      for (unsigned byte = 0; byte < 7; ++byte) {
        if (!(mask >> byte & 1)) continue;
        const bool ascii = mask >> (byte + 1) & 1;
        leads[mask][2 * k] = ascii ? 0x80 : static_cast<uint8_t>(byte);
        leads[mask][2 * k + 1] = 0x80;
        pairs[mask][2 * k] = static_cast<uint8_t>(ascii ? byte : byte + 2);
        pairs[mask][2 * k + 1] = ascii ? 0x80 : static_cast<uint8_t>(byte + 1);
        ++k;
      }
      for (unsigned lane = 2 * k; lane < 16; ++lane) leads[mask][lane] = pairs[mask][lane] = 0x80;
      count[mask] = static_cast<uint8_t>(k);
    }
  }
};
constexpr WindowShuffles kWindows;

struct ChunkMasks {
  uint64_t high;       // bytes of 0x80 or more
  uint64_t starts;     // bytes that are not continuation bytes
  uint64_t irregular;  // see above
};

// The masks from those of each byte class (bit i for byte i of the 64).
KF_ALWAYS_INLINE ChunkMasks MasksOf(uint64_t high, uint64_t cont, uint64_t three) {
  return {high, ~cont, (high & ~cont & ~three) | (cont ^ (three << 1 | three << 2))};
}

// Irregular among the 0xE0 and 0xED leads, whose second byte (0xA0-0xBF: a0) decides whether
// the form is overlong or a surrogate. A lead at byte 63 is never decoded with these masks: its
// second byte is not among them.
KF_ALWAYS_INLINE uint64_t OverlongOrSurrogate(uint64_t e0, uint64_t ed, uint64_t a0) {
  return ((e0 & ~(a0 >> 1)) | (ed & (a0 >> 1))) & ~(uint64_t{1} << 63);
}

// The mask of a 16-byte compare, at bytes 16k to 16k+15 of the 64.
KF_TARGET("sse2") KF_ALWAYS_INLINE uint64_t Bits16(__m128i m, int k) {
  return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << (16 * k);
}

KF_TARGET("ssse3") KF_ALWAYS_INLINE ChunkMasks MasksSsse3(const unsigned char* s) {
  __m128i v[4];
  uint64_t high = 0, cont = 0, three = 0;
  __m128i special = _mm_setzero_si128();
  const __m128i e0 = _mm_set1_epi8(-32), ed = _mm_set1_epi8(-19);
  for (int k = 0; k < 4; ++k) {
    v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * k));
    high |= Bits16(v[k], k);
    cont |= Bits16(_mm_cmplt_epi8(v[k], _mm_set1_epi8(-64)), k);
    three |= Bits16(_mm_cmpeq_epi8(_mm_and_si128(v[k], _mm_set1_epi8(-16)), e0), k);
    special =
        _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi8(v[k], e0), _mm_cmpeq_epi8(v[k], ed)));
  }
  if (!high) return {0, 0, 0};
  ChunkMasks m = MasksOf(high, cont, three);
  if (_mm_movemask_epi8(special)) {
    uint64_t e0s = 0, eds = 0, a0s = 0;
    for (int k = 0; k < 4; ++k) {
      e0s |= Bits16(_mm_cmpeq_epi8(v[k], e0), k);
      eds |= Bits16(_mm_cmpeq_epi8(v[k], ed), k);
      a0s |= Bits16(_mm_cmpeq_epi8(_mm_and_si128(v[k], _mm_set1_epi8(-32)), _mm_set1_epi8(-96)), k);
    }
    m.irregular |= OverlongOrSurrogate(e0s, eds, a0s);
  }
  return m;
}

// The characters of a window's 7 bytes v holds from byte `offset` on, with `mask` their starts
// and the start after them, one per 16-bit lane (1110aaaa 10bbbbcc 10dddddd -> aaaabbbb
// ccdddddd; the top bit of a continuation byte's low 7 is 0, so ASCII passes the same masks).
KF_TARGET("ssse3")
KF_ALWAYS_INLINE __m128i CharactersOf(__m128i v, unsigned mask, __m128i offset) {
  const __m128i leads = _mm_shuffle_epi8(
      v, _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kWindows.leads[mask])),
                      offset));
  const __m128i pairs = _mm_shuffle_epi8(
      v, _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kWindows.pairs[mask])),
                      offset));
  return _mm_or_si128(_mm_slli_epi16(leads, 12),
                      _mm_or_si128(_mm_srli_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x7F00)), 2),
                                   _mm_and_si128(pairs, _mm_set1_epi16(0x007F))));
}

// Both halves of a window: 7 bytes each, from bytes 0 and 7 of its 16 at s.
struct WindowSsse3 {
  KF_TARGET("ssse3")
  KF_ALWAYS_INLINE void operator()(const unsigned char* s, unsigned first, unsigned second,
                                   char16_t* out, size_t k) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), CharactersOf(v, first, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                     CharactersOf(v, second, _mm_set1_epi8(7)));
  }
};

// Both halves at once, one in each 128-bit lane.
struct WindowAvx2 {
  KF_TARGET("avx2")
  static KF_ALWAYS_INLINE __m256i Both(const uint8_t* a, const uint8_t* b) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
  }

  KF_TARGET("avx2")
  KF_ALWAYS_INLINE void operator()(const unsigned char* s, unsigned first, unsigned second,
                                   char16_t* out, size_t k) const {
    const __m256i offset = _mm256_setr_epi64x(0, 0, 0x0707070707070707, 0x0707070707070707);
    const __m256i v =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    const __m256i leads = _mm256_shuffle_epi8(
        v, _mm256_add_epi8(Both(kWindows.leads[first], kWindows.leads[second]), offset));
    const __m256i pairs = _mm256_shuffle_epi8(
        v, _mm256_add_epi8(Both(kWindows.pairs[first], kWindows.pairs[second]), offset));
    const __m256i units = _mm256_or_si256(
        _mm256_slli_epi16(leads, 12),
        _mm256_or_si256(_mm256_srli_epi16(_mm256_and_si256(pairs, _mm256_set1_epi16(0x7F00)), 2),
                        _mm256_and_si256(pairs, _mm256_set1_epi16(0x007F))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(units));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm256_extracti128_si256(units, 1));
  }
};

// The windows of the 64 bytes at s + i (masks m, not all ASCII; 64 bytes readable) from the
// first on while they start in the first 48 bytes, each decoded by `window` (WindowSsse3 or
// WindowAvx2), i and w moving past them; stops before a window that holds an irregular byte and
// decodes the rest of the 64 bytes one character at a time. Written out in each path, as
// KF_WIDEN_LOOP above.
#define KF_WINDOWS_LOOP(window)                                                               \
  const size_t end = i + 64;                                                                  \
  for (;;) {                                                                                  \
    if (i > end - 16) break;                                                                  \
    const uint64_t rest = m.starts >> (i + 64 - end);                                         \
    const unsigned first = static_cast<unsigned>(rest) & 0xFF;                                \
    const unsigned second = static_cast<unsigned>(rest >> 7) & 0xFF;                          \
    /* Up to the start of the first character that starts after the first 14 bytes. */        \
    const unsigned used =                                                                     \
        14 + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(rest >> 14) | 4));     \
    /* All 16 bytes: a lead among the first 14 may be missing continuation bytes up to 15. */ \
    if ((m.irregular >> (i + 64 - end)) & 0xFFFF) {                                           \
      WidenOneByOne(s, n, end, i, out, w);                                                    \
      break;                                                                                  \
    }                                                                                         \
    const size_t k = kWindows.count[first];                                                   \
    window(s + i, first, second, out + w, k);                                                 \
    w += k + kWindows.count[second];                                                          \
    i += used;                                                                                \
  }

// After windows stopped at `i` on an irregular byte: the rest of the 64 bytes (up to `end`) one
// character at a time.
KF_ALWAYS_INLINE void WidenOneByOne(const unsigned char* s, size_t n, size_t end, size_t& i,
                                    char16_t* out, size_t& w) {
  while (i < end) {
    if (s[i] < 0x80)
      out[w++] = s[i++];
    else
      WidenOneNonAscii(s, n, i, out, w);
  }
}

KF_TARGET("ssse3") size_t WidenSsse3(const unsigned char* s, size_t n, char16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0, w = 0;
  while (n - i >= 64) {
    const ChunkMasks m = MasksSsse3(s + i);
    if (!m.high) {
      for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16 * k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w + 16 * k), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w + 16 * k + 8),
                         _mm_unpackhi_epi8(v, zero));
      }
      i += 64;
      w += 64;
      continue;
    }
    KF_WINDOWS_LOOP(WindowSsse3{});
  }
  return w + WidenScalar(s + i, n - i, out + w);
}

// The mask of a 32-byte compare, at bytes 32k to 32k+31 of the 64.
KF_TARGET("avx2") KF_ALWAYS_INLINE uint64_t Bits32(__m256i m, int k) {
  return static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(m))) << (32 * k);
}

KF_TARGET("avx2") KF_ALWAYS_INLINE ChunkMasks MasksAvx2(const unsigned char* s) {
  __m256i v[2];
  uint64_t high = 0, cont = 0, three = 0;
  __m256i special = _mm256_setzero_si256();
  const __m256i e0 = _mm256_set1_epi8(-32), ed = _mm256_set1_epi8(-19);
  for (int k = 0; k < 2; ++k) {
    v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * k));
    high |= Bits32(v[k], k);
    cont |= Bits32(_mm256_cmpgt_epi8(_mm256_set1_epi8(-64), v[k]), k);
    three |= Bits32(_mm256_cmpeq_epi8(_mm256_and_si256(v[k], _mm256_set1_epi8(-16)), e0), k);
    special = _mm256_or_si256(
        special, _mm256_or_si256(_mm256_cmpeq_epi8(v[k], e0), _mm256_cmpeq_epi8(v[k], ed)));
  }
  if (!high) return {0, 0, 0};
  ChunkMasks m = MasksOf(high, cont, three);
  if (_mm256_movemask_epi8(special)) {
    uint64_t e0s = 0, eds = 0, a0s = 0;
    for (int k = 0; k < 2; ++k) {
      e0s |= Bits32(_mm256_cmpeq_epi8(v[k], e0), k);
      eds |= Bits32(_mm256_cmpeq_epi8(v[k], ed), k);
      a0s |= Bits32(
          _mm256_cmpeq_epi8(_mm256_and_si256(v[k], _mm256_set1_epi8(-32)), _mm256_set1_epi8(-96)),
          k);
    }
    m.irregular |= OverlongOrSurrogate(e0s, eds, a0s);
  }
  return m;
}

// As WidenSsse3, with the masks and ASCII 32 bytes at a time.
KF_TARGET("avx2") size_t WidenAvx2(const unsigned char* s, size_t n, char16_t* out) {
  size_t i = 0, w = 0;
  while (n - i >= 64) {
    const ChunkMasks m = MasksAvx2(s + i);
    if (!m.high) {
      for (int k = 0; k < 4; ++k)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + w + 16 * k),
                            _mm256_cvtepu8_epi16(
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16 * k))));
      i += 64;
      w += 64;
      continue;
    }
    KF_WINDOWS_LOOP(WindowAvx2{});
  }
  return w + WidenScalar(s + i, n - i, out + w);
}

// Counting: per byte lane, continuation bytes (0x80-0xBF, below -64 as signed) are subtracted
// and 4-byte lead bytes (0xF0-0xFF: the bytes their unsigned maximum with 0xF0 leaves alone)
// added. The byte counters are summed before 255 vectors can overflow them. A 0 byte shows as
// the unsigned minimum of all the bytes. Counting is bound by the instructions per byte rather
// than by memory: 32 bytes at a time count a 12 MB file in a third of the time 16 take. The
// loop is written out in each path (as KF_WIDEN_LOOP above) over the path's operations, `ops`.
#define KF_COUNT_LOOP(ops)                                                            \
  using V = decltype(ops::Load(s));                                                   \
  const V zero = ops::Fill(0), contLimit = ops::Fill(-64), fourLead = ops::Fill(-16); \
  uint64_t cont = 0, four = 0;                                                        \
  V least = ops::Fill(-1);                                                            \
  size_t i = 0;                                                                       \
  while (n - i >= sizeof(V)) {                                                        \
    V contAcc = zero, fourAcc = zero;                                                 \
    for (int k = 0; k < 255 && n - i >= sizeof(V); ++k, i += sizeof(V)) {             \
      const V v = ops::Load(s + i);                                                   \
      contAcc = ops::Sub(contAcc, ops::Less(v, contLimit));                           \
      fourAcc = ops::Sub(fourAcc, ops::Equal(ops::Max(v, fourLead), v));              \
      least = ops::Min(least, v);                                                     \
    }                                                                                 \
    cont += ops::Sum(contAcc);                                                        \
    four += ops::Sum(fourAcc);                                                        \
  }                                                                                   \
  bool zeroInTail = false;                                                            \
  const size_t tail = CountScalar(s + i, n - i, zeroByte ? &zeroInTail : nullptr);    \
  if (zeroByte) *zeroByte = ops::Any(ops::Equal(least, zero)) || zeroInTail;          \
  return i - cont + four + tail

// The sum of the low 32 bits of both 64-bit halves (where _mm_sad_epu8 leaves its sums).
KF_TARGET("sse2") KF_ALWAYS_INLINE uint64_t SumOfHalves(__m128i sums) {
  return static_cast<uint64_t>(static_cast<unsigned>(_mm_cvtsi128_si32(sums))) +
         static_cast<uint64_t>(static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8))));
}

struct CountOpsSse2 {
  KF_TARGET("sse2") static KF_ALWAYS_INLINE __m128i Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  KF_TARGET("sse2") static KF_ALWAYS_INLINE __m128i Fill(char c) { return _mm_set1_epi8(c); }
  KF_TARGET("sse2") static KF_ALWAYS_INLINE __m128i Sub(__m128i a, __m128i b) {
    return _mm_sub_epi8(a, b);
  }
  KF_TARGET("sse2") static KF_ALWAYS_INLINE __m128i Less(__m128i a, __m128i b) {
    return _mm_cmplt_epi8(a, b);
  }
  KF_TARGET("sse2") static KF_ALWAYS_INLINE __m128i Equal(__m128i a, __m128i b) {
    return _mm_cmpeq_epi8(a, b);
  }
  KF_TARGET("sse2") static KF_ALWAYS_INLINE __m128i Max(__m128i a, __m128i b) {
    return _mm_max_epu8(a, b);
  }
  KF_TARGET("sse2") static KF_ALWAYS_INLINE __m128i Min(__m128i a, __m128i b) {
    return _mm_min_epu8(a, b);
  }
  // The sum of the byte counters.
  KF_TARGET("sse2") static KF_ALWAYS_INLINE uint64_t Sum(__m128i counters) {
    return SumOfHalves(_mm_sad_epu8(counters, _mm_setzero_si128()));
  }
  KF_TARGET("sse2") static KF_ALWAYS_INLINE bool Any(__m128i m) {
    return _mm_movemask_epi8(m) != 0;
  }
};

struct CountOpsAvx2 {
  KF_TARGET("avx2") static KF_ALWAYS_INLINE __m256i Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE __m256i Fill(char c) { return _mm256_set1_epi8(c); }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE __m256i Sub(__m256i a, __m256i b) {
    return _mm256_sub_epi8(a, b);
  }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE __m256i Less(__m256i a, __m256i b) {
    return _mm256_cmpgt_epi8(b, a);
  }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE __m256i Equal(__m256i a, __m256i b) {
    return _mm256_cmpeq_epi8(a, b);
  }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE __m256i Max(__m256i a, __m256i b) {
    return _mm256_max_epu8(a, b);
  }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE __m256i Min(__m256i a, __m256i b) {
    return _mm256_min_epu8(a, b);
  }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE uint64_t Sum(__m256i counters) {
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
    return SumOfHalves(
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1)));
  }
  KF_TARGET("avx2") static KF_ALWAYS_INLINE bool Any(__m256i m) {
    return _mm256_movemask_epi8(m) != 0;
  }
};

KF_TARGET("sse2") size_t CountSse2(const unsigned char* s, size_t n, bool* zeroByte) {
  KF_COUNT_LOOP(CountOpsSse2);
}

KF_TARGET("avx2") size_t CountAvx2(const unsigned char* s, size_t n, bool* zeroByte) {
  KF_COUNT_LOOP(CountOpsAvx2);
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
    case SimdLevel::kAvx2:
      return CountAvx2(s, n, zeroByte);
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

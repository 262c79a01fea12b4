// Code-page conversions on POSIX: UTF-8 by hand (one sequence at a time, platform/utf8sequence.h),
// every other code page through iconv.
#include "platform/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/utf8sequence.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

struct CodePageName {
  unsigned codePage;
  const char* iconvName;  // null: iconv has no such character set
};

// Every code page that an encoding name of the XML reader can stand for, with the iconv name of
// the same character set. Where glibc has no equivalent the name is null and the code page is
// not valid here (callers then fall back to the system code page). A few are the nearest
// superset: 51936 (EUC-CN) is read as GBK like Windows does, 50221/50222 as ISO-2022-JP-3,
// which also knows the half-width katakana those two add.
constexpr CodePageName kIconvNames[] = {
    {37, "IBM037"},
    {154, "PT154"},
    {437, "CP437"},
    {708, "ASMO-708"},
    {720, nullptr},  // DOS Arabic
    {737, "CP737"},
    {775, "CP775"},
    {850, "CP850"},
    {852, "CP852"},
    {853, nullptr},  // DOS Latin 3
    {855, "CP855"},
    {857, "CP857"},
    {858, "CP858"},
    {860, "CP860"},
    {861, "CP861"},
    {862, "CP862"},
    {863, "CP863"},
    {864, "CP864"},
    {865, "CP865"},
    {866, "CP866"},
    {869, "CP869"},
    {874, "CP874"},
    {932, "CP932"},
    {936, "CP936"},
    {949, "CP949"},
    {950, "CP950"},
    {1125, "CP1125"},
    {1133, "CP1133"},
    {1200, "UTF-16LE"},
    {1201, "UTF-16BE"},
    {1250, "CP1250"},
    {1251, "CP1251"},
    {1252, "CP1252"},
    {1253, "CP1253"},
    {1254, "CP1254"},
    {1255, "CP1255"},
    {1256, "CP1256"},
    {1257, "CP1257"},
    {1258, "CP1258"},
    {1361, "JOHAB"},
    {10000, "MACINTOSH"},
    {10001, nullptr},  // Mac Japanese
    {10002, nullptr},  // Mac Traditional Chinese
    {10003, nullptr},  // Mac Korean
    {10004, nullptr},  // Mac Arabic
    {10005, nullptr},  // Mac Hebrew
    {10006, nullptr},  // Mac Greek
    {10007, "MAC-CYRILLIC"},
    {10008, nullptr},  // Mac Simplified Chinese
    {10010, nullptr},  // Mac Romanian
    {10017, "MACUKRAINIAN"},
    {10021, nullptr},  // Mac Thai
    {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"},
    {10081, nullptr},  // Mac Turkish
    {10082, nullptr},  // Mac Croatian
    {12000, "UTF-32LE"},
    {12001, "UTF-32BE"},
    {20000, nullptr},  // CNS Taiwan
    {20001, nullptr},  // TCA Taiwan
    {20002, nullptr},  // Eten Taiwan
    {20003, nullptr},  // IBM 5550 Taiwan
    {20004, nullptr},  // TeleText Taiwan
    {20005, nullptr},  // Wang Taiwan
    {20105, nullptr},  // IA5 IRV (1983 variant with the currency sign)
    {20106, "ISO646-DE"},
    {20107, "ISO646-SE"},
    {20108, "ISO646-NO"},
    {20127, "ASCII"},
    {20261, "T.61-8BIT"},
    {20269, "ISO_6937"},
    {20866, "KOI8-R"},
    {20932, "EUC-JP"},
    {20936, "GB2312"},
    {20949, "EUC-KR"},
    {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
    {29001, nullptr},  // Europa 3
    {38598, "ISO-8859-8"},
    {50220, "ISO-2022-JP"},
    {50221, "ISO-2022-JP-3"},
    {50222, "ISO-2022-JP-3"},
    {50225, "ISO-2022-KR"},
    {50227, "ISO-2022-CN"},
    {51932, "EUC-JP-MS"},
    {51936, "GBK"},
    {51949, "EUC-KR"},
    {52936, nullptr},  // HZ-GB-2312
    {54936, "GB18030"},
    {57002, nullptr},  // ISCII Devanagari
    {57003, nullptr},  // ISCII Bengali
    {57004, nullptr},  // ISCII Tamil
    {57005, nullptr},  // ISCII Telugu
    {57006, nullptr},  // ISCII Assamese
    {57007, nullptr},  // ISCII Oriya
    {57008, nullptr},  // ISCII Kannada
    {57009, nullptr},  // ISCII Malayalam
    {57010, nullptr},  // ISCII Gujarati
    {57011, nullptr},  // ISCII Punjabi
    {65000, "UTF-7"},
    {65001, "UTF-8"},
};

const char* IconvName(unsigned codePage) {
  for (const CodePageName& entry : kIconvNames)
    if (entry.codePage == codePage) return entry.iconvName;
  return nullptr;
}

// Length of the source including its NUL when srcLen is -1.
template <typename Char>
size_t SourceLength(const Char* src, int srcLen) {
  if (srcLen >= 0) return static_cast<size_t>(srcLen);
  size_t n = 0;
  while (src[n]) ++n;
  return n + 1;
}

// Copies the run of ASCII bytes at the start of [s, s + n) as UTF-16 units to dst (when not
// null) and returns its length; 16 bytes at a time where SSE2 exists.
size_t CopyAscii(const unsigned char* s, size_t n, char16_t* dst) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (_mm_movemask_epi8(bytes)) break;
    if (dst) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
  }
#endif
  for (; i < n && s[i] < 0x80; ++i)
    if (dst) dst[i] = s[i];
  return i;
}

// Decodes UTF-8 into UTF-16. Invalid bytes become U+FFFD one by one unless `strict`, in which
// case the whole conversion fails (-1). With a null `out` only counts; -2 when `cap` is too
// small. ASCII runs, the bulk of markup, are widened in blocks.
long Utf8ToUtf16(const unsigned char* s, size_t n, char16_t* out, size_t cap, bool strict) {
  size_t written = 0;
  size_t i = 0;
  while (i < n) {
    const size_t room = out ? std::min(n - i, cap - written) : n - i;
    const size_t run = CopyAscii(s + i, room, out ? out + written : nullptr);
    written += run;
    i += run;
    if (i == n) break;
    if (s[i] < 0x80) return -2;  // stopped by the capacity, not by a multi-byte sequence
    unsigned cp = 0xFFFD;
    size_t len = DecodeUtf8Sequence(s + i, n - i, cp);
    if (!len) {
      if (strict) return -1;
      cp = 0xFFFD;
      len = 1;
    }
    const size_t units = cp >= 0x10000 ? 2 : 1;
    if (out) {
      if (units > cap - written) return -2;
      if (units == 2) {
        out[written] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out[written + 1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        out[written] = static_cast<char16_t>(cp);
      }
    }
    written += units;
    i += len;
  }
  return static_cast<long>(written);
}

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD (or fails when `strict`).
long Utf16ToUtf8(const char16_t* s, size_t n, char* out, size_t cap, bool strict) {
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      if (strict) return -1;
      cp = 0xFFFD;
    }
    unsigned char bytes[4];
    size_t len;
    if (cp < 0x80) {
      bytes[0] = static_cast<unsigned char>(cp);
      len = 1;
    } else if (cp < 0x800) {
      bytes[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      len = 2;
    } else if (cp < 0x10000) {
      bytes[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      len = 3;
    } else {
      bytes[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
      bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      len = 4;
    }
    if (out) {
      if (written + len > cap) return -2;
      std::memcpy(out + written, bytes, len);
    }
    written += len;
  }
  return static_cast<long>(written);
}

// UTF-16 in the byte order of this machine, so iconv writes char16_t units directly.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr char kNativeUtf16[] = "UTF-16BE";
#else
constexpr char kNativeUtf16[] = "UTF-16LE";
#endif

// Decodes multibyte text of the iconv character set `from` into UTF-16. Unless `strict`, a byte
// that cannot be decoded (or a sequence cut at the end) becomes U+FFFD and decoding goes on
// after it, as Windows does; strict decoding fails on it.
bool IconvDecode(const char* from, const char* in, size_t inLen, std::u16string& out, bool strict) {
  iconv_t cd = iconv_open(kNativeUtf16, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(inLen + 16, u'\0');
  char* inPtr = const_cast<char*>(in);
  size_t inLeft = inLen;
  size_t used = 0;
  bool ok = true;
  bool flushed = false;
  while (ok && !flushed) {
    char* outPtr = reinterpret_cast<char*>(out.data() + used);
    size_t outLeft = (out.size() - used) * sizeof(char16_t);
    // Once the input is used up, one more call hands out what a stateful decoder still holds
    // (CP1255 keeps a letter back in case a combining mark follows).
    const bool flushing = inLeft == 0;
    const size_t r = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                              : iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    used = out.size() - outLeft / sizeof(char16_t);
    if (r != static_cast<size_t>(-1)) {
      flushed = flushing;
    } else if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else if (strict || flushing) {
      ok = strict ? false : ok;
      flushed = flushing;
    } else {
      if (used == out.size()) out.resize(out.size() * 2);
      out[used++] = 0xFFFD;
      ++inPtr;
      --inLeft;
    }
  }
  iconv_close(cd);
  out.resize(used);
  return ok;
}

// Runs iconv over the whole input. Returns false on an unknown code page, on input that
// cannot be converted exactly (when `exact`), or on a conversion error.
bool IconvConvert(const char* to, const char* from, const char* in, size_t inLen, std::string& out,
                  bool exact, bool* substituted) {
  std::string target = to;
  if (!exact) target += "//TRANSLIT";
  iconv_t cd = iconv_open(target.c_str(), from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(inLen * 4 + 16, '\0');
  char* inPtr = const_cast<char*>(in);
  size_t inLeft = inLen;
  char* outPtr = out.data();
  size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (r != static_cast<size_t>(-1)) {
      if (r > 0 && substituted) *substituted = true;
      if (r > 0 && exact) ok = false;
      break;
    }
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(outPtr - out.data());
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    ok = false;
    break;
  }
  iconv_close(cd);
  out.resize(static_cast<size_t>(outPtr - out.data()));
  return ok;
}

// Character sets of Linux locales that name a code page differently from the table above.
constexpr CodePageName kLocaleCharsets[] = {
    {936, "GB2312"},  {936, "GBK"},       {950, "BIG5"},     {950, "BIG5-HKSCS"},
    {949, "EUC-KR"},  {932, "SHIFT_JIS"}, {932, "SJIS"},     {54936, "GB18030"},
    {1251, "CP1251"}, {20866, "KOI8-R"},  {21866, "KOI8-U"}, {874, "TIS-620"},
    {65001, "UTF8"},
};

unsigned CodePageOfCharset(const char* charset) {
  for (const CodePageName& entry : kLocaleCharsets)
    if (!strcasecmp(charset, entry.iconvName)) return entry.codePage;
  for (const CodePageName& entry : kIconvNames)
    if (entry.iconvName && !strcasecmp(charset, entry.iconvName)) return entry.codePage;
  return 0;
}

}  // namespace

// The system code page is that of the locale the environment chooses for character types
// (LC_ALL, LC_CTYPE, LANG), whatever the program did with setlocale, as Windows' ANSI code page
// is fixed for the process. The C locale and unknown character sets give UTF-8: file names on
// Linux are UTF-8 bytes all the same.
unsigned GetACP() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (!loc) return kCodePageUtf8;
  const char* charset = nl_langinfo_l(CODESET, loc);
  const unsigned codePage = charset && *charset ? CodePageOfCharset(charset) : 0;
  freelocale(loc);
  return codePage ? codePage : kCodePageUtf8;
}

bool IsValidCodePage(unsigned codePage) {
  if (codePage == kCodePageUtf8) return true;
  const char* name = IconvName(codePage);
  if (!name) return false;
  iconv_t cd = iconv_open("UTF-16LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* src, int srcLen,
                        char16_t* dst, int dstLen) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
  const size_t n = SourceLength(src, srcLen);
  const bool strict = (flags & kMbErrInvalidChars) != 0;
  if (codePage == kCodePageAcp) codePage = GetACP();
  if (codePage == kCodePageUtf8) {
    long r = Utf8ToUtf16(reinterpret_cast<const unsigned char*>(src), n, dstLen ? dst : nullptr,
                         static_cast<size_t>(dstLen), strict);
    return r < 0 ? 0 : static_cast<int>(r);
  }
  const char* name = IconvName(codePage);
  if (!name) return 0;
  std::u16string utf16;
  if (!IconvDecode(name, src, n, utf16, strict)) return 0;
  if (dstLen == 0) return static_cast<int>(utf16.size());
  if (utf16.size() > static_cast<size_t>(dstLen)) return 0;
  utf16.copy(dst, utf16.size());
  return static_cast<int>(utf16.size());
}

int WideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* src, int srcLen,
                        char* dst, int dstLen, const char* defaultChar, bool* usedDefault) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
  const size_t n = SourceLength(src, srcLen);
  const bool strict = (flags & kMbErrInvalidChars) != 0;
  if (usedDefault) *usedDefault = false;
  if (codePage == kCodePageAcp) codePage = GetACP();
  if (codePage == kCodePageUtf8) {
    long r = Utf16ToUtf8(src, n, dstLen ? dst : nullptr, static_cast<size_t>(dstLen), strict);
    return r < 0 ? 0 : static_cast<int>(r);
  }
  const char* name = IconvName(codePage);
  if (!name) return 0;
  std::string bytes(n * 2, '\0');
  for (size_t i = 0; i < n; ++i) {
    bytes[2 * i] = static_cast<char>(src[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(src[i] >> 8);
  }
  std::string out;
  bool substituted = false;
  if (!IconvConvert(name, "UTF-16LE", bytes.data(), bytes.size(), out, false, &substituted)) {
    // Characters without an equivalent: convert one at a time, replacing the missing ones.
    out.clear();
    substituted = false;
    const std::string fallback = defaultChar ? defaultChar : "?";
    for (size_t i = 0; i < n; ++i) {
      std::string piece;
      if (IconvConvert(name, "UTF-16LE", bytes.data() + 2 * i, 2, piece, true, nullptr)) {
        out += piece;
      } else {
        out += fallback;
        substituted = true;
      }
    }
  }
  if (usedDefault) *usedDefault = substituted;
  if (dstLen == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(dstLen)) return 0;
  std::memcpy(dst, out.data(), out.size());
  return static_cast<int>(out.size());
}

}  // namespace plat

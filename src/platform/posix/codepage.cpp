// Code-page conversions on POSIX: UTF-8 is converted by hand (it is the hot path of file
// loading), every other code page through iconv.
#include "platform/codepage.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <strings.h>

namespace plat {
namespace {

struct CodePageName {
  unsigned codePage;
  const char* iconvName;
};

// Code page numbers as Windows knows them, with the iconv name of the same character set.
constexpr CodePageName kIconvNames[] = {
    {37, "IBM037"},          {437, "CP437"},         {850, "CP850"},
    {852, "CP852"},          {866, "CP866"},         {874, "CP874"},
    {932, "CP932"},          {936, "CP936"},         {949, "CP949"},
    {950, "BIG5"},           {1200, "UTF-16LE"},     {1201, "UTF-16BE"},
    {1250, "CP1250"},        {1251, "CP1251"},       {1252, "CP1252"},
    {1253, "CP1253"},        {1254, "CP1254"},       {1255, "CP1255"},
    {1256, "CP1256"},        {1257, "CP1257"},       {1258, "CP1258"},
    {10000, "MACINTOSH"},    {12000, "UTF-32LE"},    {12001, "UTF-32BE"},
    {20127, "ASCII"},        {20866, "KOI8-R"},      {20932, "EUC-JP"},
    {21866, "KOI8-U"},       {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},   {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},   {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},   {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
    {50220, "ISO-2022-JP"},  {50225, "ISO-2022-KR"}, {51932, "EUC-JP"},
    {51936, "GB2312"},       {51949, "EUC-KR"},      {52936, "HZ"},
    {54936, "GB18030"},      {65000, "UTF-7"},       {65001, "UTF-8"},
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

// Decodes UTF-8 into UTF-16. Invalid sequences become U+FFFD unless `strict`, in which case
// the whole conversion fails. Writes nothing when `out` is null; returns the unit count or -1.
long Utf8ToUtf16(const unsigned char* s, size_t n, char16_t* out, size_t cap, bool strict) {
  size_t written = 0;
  auto put = [&](char16_t unit) {
    if (out) {
      if (written >= cap) return false;
      out[written] = unit;
    }
    ++written;
    return true;
  };
  size_t i = 0;
  while (i < n) {
    unsigned c = s[i];
    unsigned cp = 0xFFFD;
    size_t len = 1;
    bool valid = true;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c <= 0xF4) {
      len = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (i + len > n) {
        valid = false;
      } else {
        cp = c & (0x7F >> len);
        for (size_t k = 1; k < len && valid; ++k) {
          if ((s[i + k] & 0xC0) != 0x80) valid = false;
          cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (valid && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                      (cp >= 0xD800 && cp <= 0xDFFF)))
          valid = false;
      }
      if (!valid) len = 1;
    } else {
      valid = false;
    }
    if (!valid) {
      if (strict) return -1;
      cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      if (!put(static_cast<char16_t>(0xD800 + (cp >> 10))) ||
          !put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF))))
        return -2;
    } else if (!put(static_cast<char16_t>(cp))) {
      return -2;
    }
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

// Runs iconv over the whole input. Returns false on an unknown code page, on input that
// cannot be converted exactly (when `exact`), or on a conversion error.
bool IconvConvert(const char* to, const char* from, const char* in, size_t inLen,
                  std::string& out, bool exact, bool* substituted) {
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

}  // namespace

unsigned GetACP() {
  const char* codeset = nl_langinfo(CODESET);
  if (!codeset || !*codeset) return kCodePageUtf8;
  if (!strcasecmp(codeset, "UTF-8") || !strcasecmp(codeset, "utf8")) return kCodePageUtf8;
  // The C locale names plain ASCII; file names on Linux are UTF-8 bytes all the same.
  if (!strcasecmp(codeset, "ANSI_X3.4-1968")) return kCodePageUtf8;
  for (const CodePageName& entry : kIconvNames)
    if (!strcasecmp(codeset, entry.iconvName)) return entry.codePage;
  if (!strcasecmp(codeset, "GB2312") || !strcasecmp(codeset, "GBK")) return 936;
  return kCodePageUtf8;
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
  if (codePage == kCodePageUtf8) {
    long r = Utf8ToUtf16(reinterpret_cast<const unsigned char*>(src), n, dstLen ? dst : nullptr,
                         static_cast<size_t>(dstLen), strict);
    return r < 0 ? 0 : static_cast<int>(r);
  }
  const char* name = IconvName(codePage);
  if (!name) return 0;
  std::string utf16;
  if (!IconvConvert("UTF-16LE", name, src, n, utf16, strict, nullptr)) return 0;
  const size_t units = utf16.size() / 2;
  if (dstLen == 0) return static_cast<int>(units);
  if (units > static_cast<size_t>(dstLen)) return 0;
  for (size_t i = 0; i < units; ++i)
    dst[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                   static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
  return static_cast<int>(units);
}

int WideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* src, int srcLen,
                        char* dst, int dstLen, const char* defaultChar, bool* usedDefault) {
  if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
  const size_t n = SourceLength(src, srcLen);
  const bool strict = (flags & kMbErrInvalidChars) != 0;
  if (usedDefault) *usedDefault = false;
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

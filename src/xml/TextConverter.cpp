#include "xml/TextConverter.h"

#include <algorithm>
#include <climits>

#include "platform/codepage.h"
#include "xml/CodePageTable.h"

namespace {

constexpr int kCodePageUtf16Le = 1200;
constexpr int kCodePageUtf16Be = 1201;
constexpr int kCodePageUtf32Le = 12000;
constexpr int kCodePageUtf32Be = 12001;

// The code page to convert from: the table's, or the system's for unknown names and for code
// pages the platform cannot convert. UTF-16 and UTF-32 sources are converted here, not by the
// platform (Windows converts neither in MultiByteToWideChar).
int ResolveSourceCodePage(const char16_t* name) {
  const int codePage = CodePageFromName(name);
  switch (codePage) {
    case kCodePageUtf32Internal:
    case kCodePageUtf16Le:
    case kCodePageUtf16Be:
    case kCodePageUtf32Le:
    case kCodePageUtf32Be:
      return codePage;
    default:
      break;
  }
  if (codePage <= 0 || !plat::IsValidCodePage(static_cast<unsigned>(codePage))) return 0;
  return codePage;
}

// Writes one code point as one unit or a surrogate pair; returns the units it takes.
size_t PutCodePoint(unsigned cp, char16_t* out, size_t at, size_t capacity) {
  if (cp < 0x10000) {
    if (out && at < capacity) out[at] = static_cast<char16_t>(cp);
    return 1;
  }
  if (out && at + 1 < capacity) {
    out[at] = static_cast<char16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
    out[at + 1] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
  }
  return 2;
}

}  // namespace

CTextConverter::CTextConverter(const char16_t* sourceEncoding, const void* source,
                               size_t sourceBytes)
    : m_pSource(static_cast<const unsigned char*>(source)),
      m_nSourceBytes(source ? sourceBytes : 0),
      m_nSourceCodePage(ResolveSourceCodePage(sourceEncoding)) {}

size_t CTextConverter::Convert(char16_t* out, size_t capacity, const char16_t* targetEncoding) {
  if (CodePageFromName(targetEncoding) != kCodePageUtf16Le) return 0;
  if (!out) capacity = 0;
  switch (m_nSourceCodePage) {
    case kCodePageUtf16Le:
      return ConvertUtf16(out, capacity, false);
    case kCodePageUtf16Be:
      return ConvertUtf16(out, capacity, true);
    case kCodePageUtf32Internal:
    case kCodePageUtf32Le:
      return ConvertUtf32(out, capacity, false);
    case kCodePageUtf32Be:
      return ConvertUtf32(out, capacity, true);
    default:
      return ConvertMultiByte(out, capacity);
  }
}

// UTF-16 without a byte-order mark: the units are copied (swapped for big-endian); an odd last
// byte is dropped.
size_t CTextConverter::ConvertUtf16(char16_t* out, size_t capacity, bool bigEndian) const {
  const size_t units = m_nSourceBytes / 2;
  if (!out) return units;
  const size_t n = std::min(units, capacity);
  for (size_t i = 0; i < n; ++i) {
    const unsigned lo = m_pSource[2 * i + (bigEndian ? 1 : 0)];
    const unsigned hi = m_pSource[2 * i + (bigEndian ? 0 : 1)];
    out[i] = static_cast<char16_t>(lo | hi << 8);
  }
  return n;
}

// Each 32-bit unit below 0x10000 gives one unit, any other a surrogate pair.
size_t CTextConverter::ConvertUtf32(char16_t* out, size_t capacity, bool bigEndian) const {
  size_t written = 0;
  for (size_t i = 0; i + 4 <= m_nSourceBytes; i += 4) {
    const unsigned char* b = m_pSource + i;
    const unsigned cp =
        bigEndian ? (unsigned{b[0]} << 24 | unsigned{b[1]} << 16 | unsigned{b[2]} << 8 | b[3])
                  : (unsigned{b[3]} << 24 | unsigned{b[2]} << 16 | unsigned{b[1]} << 8 | b[0]);
    const size_t units = cp < 0x10000 ? 1 : 2;
    if (out && written + units > capacity) break;
    written += PutCodePoint(cp, out, written, capacity);
  }
  return written;
}

size_t CTextConverter::ConvertMultiByte(char16_t* out, size_t capacity) const {
  if (m_nSourceBytes == 0 || m_nSourceBytes > static_cast<size_t>(INT_MAX)) return 0;
  const int n = plat::MultiByteToWideChar(
      static_cast<unsigned>(m_nSourceCodePage), 0, reinterpret_cast<const char*>(m_pSource),
      static_cast<int>(m_nSourceBytes), out,
      static_cast<int>(std::min(capacity, static_cast<size_t>(INT_MAX))));
  return static_cast<size_t>(n);
}

bool IsValidUtf8(const unsigned char* data, size_t length) {
  size_t i = 0;
  while (i < length && data[i]) {
    const unsigned c = data[i++];
    if (c < 0x80) continue;
    // The lead byte's bits tell how many continuation bytes follow.
    const int follow = !(c & 0x20) ? 1 : !(c & 0x10) ? 2 : !(c & 0x08) ? 3 : -1;
    if (follow < 0) return false;
    for (int k = 0; k < follow; ++k, ++i)
      if (i >= length || data[i] < 0x80) return false;
  }
  return true;
}

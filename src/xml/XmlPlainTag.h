// ScanPlainTag: start and end tags without the general scanner, for the parser's loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "xml/XmlChars.h"
#include "xml/XmlScanner.h"
#include "xml/XmlSimd.h"

namespace xmlplain {

using xmlchars::Is;
using xmlchars::IsTagStart;
using xmlchars::kCharNameEnd;
using xmlchars::kCharSpace;

// A start tag read 64 units at a time, for tags whose every quote delimits a value: "=" right
// before a '"', the value up to the next '"'. The parity of the quotes before a unit then tells
// whether it lies inside a value, and the tag ends at the first ">" outside one. Returns the
// offset of that ">" from lt, or 0 when the tag is not of that form (another quote, an "=" not
// followed by '"', a 0 unit, a name of 64 units or more, a tag running past 4 windows or the
// end of the text): the general scanner reads those. `Ops` is one of the structs of XmlSimd.h.
template <class Ops>
inline __attribute__((always_inline)) size_t PlainStartTagEnd(const char16_t* lt,
                                                              const char16_t* end,
                                                              size_t& nameEnd) {
  uint64_t parity = 0;   // all ones when a value is open at the window's start
  uint64_t eqCarry = 0;  // bit 0: the window before ended with an "=" outside a value
  for (size_t base = 0; base < 256; base += 64) {
    if (end - lt < static_cast<ptrdiff_t>(base + 64)) return 0;
    const xmlsimd::TagBits bits = Ops::Bits64(lt + base);
    uint64_t body = ~uint64_t{0};
    if (base == 0) {
      const uint64_t ends = bits.nameEnd & ~uint64_t{1};
      if (!ends) return 0;
      nameEnd = static_cast<size_t>(__builtin_ctzll(ends));
      // A control unit below 0x20 does not end a name; 0 ends the text.
      const char16_t c = lt[nameEnd];
      if (c < 0x20 && !Is(c, kCharSpace)) return 0;
      body = ~uint64_t{0} << nameEnd;
    }
    const uint64_t quotes = bits.dquote & body;
    const uint64_t inside = Ops::Parity(quotes) ^ parity;
    const uint64_t eqOutside = bits.eq & body & ~inside;
    const uint64_t gtOutside = bits.gt & body & ~inside;
    // Up to the first ">" outside a value, or the whole window when there is none.
    const uint64_t upTo = gtOutside ^ (gtOutside - 1);
    const uint64_t openers = quotes & inside;
    if ((((eqOutside << 1 | eqCarry) ^ openers) | (bits.odd & body)) & upTo) return 0;
    if (gtOutside) return base + static_cast<size_t>(__builtin_ctzll(gtOutside));
    parity = (inside >> 63) ? ~uint64_t{0} : 0;
    eqCarry = eqOutside >> 63;
  }
  return 0;
}

#if KF_XML_AVX512
// PlainStartTagEnd with AVX-512, out of the parser's loop: the loop keeps its own values in
// registers across the call, and ran 5-8% faster so than with the 512-bit work inside
// (measured on the config-like benchmark document; with SSE2 the other way round).
KF_XML_TARGET_AVX512 __attribute__((noinline)) inline size_t PlainStartTagEndAvx512(
    const char16_t* lt, const char16_t* end, size_t& nameEnd) {
  return PlainStartTagEnd<xmlsimd::Avx512Ops>(lt, end, nameEnd);
}
#endif

// PlainStartTagEnd as the parser's loop calls it.
template <class Ops>
inline __attribute__((always_inline)) size_t StartTagEnd(const char16_t* lt, const char16_t* end,
                                                         size_t& nameEnd) {
#if KF_XML_AVX512
  if constexpr (std::is_same_v<Ops, xmlsimd::Avx512Ops>)
    return PlainStartTagEndAvx512(lt, end, nameEnd);
  else
#endif
    return PlainStartTagEnd<Ops>(lt, end, nameEnd);
}

// The node ScanPlainTag found, from its "<" at `lt` to `next`.
inline int PlainTag(XmlScanCursor& cursor, XmlScanNode& node, int kind, const char16_t* lt,
                    const char16_t* next, int flags) {
  node.start = static_cast<int>(lt - cursor.text);
  cursor.next = static_cast<int>(next - cursor.text);
  node.length = cursor.next - node.start;
  node.flags = flags;
  node.kind = kind;
  return kind;
}

}  // namespace xmlplain

// The common case of ScanNode at a "<": a complete start or end tag. Fills `node` and the cursor
// exactly as ScanNode would (the node's error text is left alone: such tags have none) and
// returns the kind; for any other markup returns kXmlNodeError and changes nothing, and
// ScanNode must read it. The same rules as Scanner::ScanName, ScanUntilGt, ScanStartTagBody and
// EndOfTag. Inline: the parser calls it for nearly every node.
template <class Ops>
inline __attribute__((always_inline)) int ScanPlainTag(XmlScanCursor& cursor, XmlScanNode& node) {
  using namespace xmlplain;
  const char16_t* const end = cursor.text + cursor.length;
  const char16_t* const lt = cursor.text + cursor.next;
  const char16_t* p = lt + 1;
  if (p < end && *p == u'/') {
    const char16_t* const name = ++p;
    while (p < end && (*p > u'>' || !Is(*p, kCharNameEnd))) ++p;
    const char16_t* gt = Ops::FindFirstOf(p, end, u'>', u'>');
    if (gt == end || *gt == 0) return kXmlNodeError;
    cursor.nameStart = static_cast<int>(name - cursor.text);
    cursor.nameEnd = static_cast<int>(p - cursor.text);
    return PlainTag(cursor, node, kXmlNodeEndTag, lt, gt + 1, 0);
  }
  if (p >= end || !IsTagStart(*p)) return kXmlNodeError;
  size_t nameEnd = 0;
  const size_t gt = StartTagEnd<Ops>(lt, end, nameEnd);
  if (!gt) return kXmlNodeError;
  cursor.nameStart = cursor.next + 1;
  cursor.nameEnd = cursor.next + static_cast<int>(nameEnd);
  // The two units before ">" count only from the end of the name.
  const char16_t c1 = gt - 1 >= nameEnd ? lt[gt - 1] : 0;
  const char16_t c2 = gt - 2 >= nameEnd ? lt[gt - 2] : 0;
  return PlainTag(cursor, node, kXmlNodeStartTag, lt, lt + gt + 1,
                  xmlchars::ClosesEmptyElement(c1, c2) ? kXmlNodeEmptyElement : 0);
}

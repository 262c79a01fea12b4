// Character classes of the XML scanner (ASCII range), shared by ScanNode and ScanPlainTag.
#pragma once

#include <cstdint>

namespace xmlchars {

// Character classes of the ASCII range; every unit of 0x80 and above has none of them.
enum : uint8_t {
  kCharSpace = 0x01,       // tab, line feed, carriage return, space
  kCharNameEnd = 0x02,     // ends a name collected by the scanner: space class, "/", ">", 0
  kCharTagSpecial = 0x04,  // needs attention inside a start tag: space, "=", quotes, ">", 0
  kCharTagStart = 0x08,    // can follow "<" to start a start tag: A-Z, "_", ":", above 96
};

struct CharTable {
  uint8_t cls[128] = {};
  constexpr CharTable() {
    for (char c : {'\t', '\n', '\r', ' '})
      cls[int(c)] |= kCharSpace | kCharNameEnd | kCharTagSpecial;
    for (char c : {'/', '>', '\0'}) cls[int(c)] |= kCharNameEnd;
    for (char c : {'=', '"', '\'', '>', '\0'}) cls[int(c)] |= kCharTagSpecial;
    for (int c = 'A'; c <= 'Z'; ++c) cls[c] |= kCharTagStart;
    for (int c = 97; c < 128; ++c) cls[c] |= kCharTagStart;
    cls[int('_')] |= kCharTagStart;
    cls[int(':')] |= kCharTagStart;
  }
};
inline constexpr CharTable kTable;

inline bool Is(char16_t c, uint8_t cls) {
  return c < 128 && (kTable.cls[c] & cls);
}
// Units of 0x80 and above start tags too.
inline bool IsTagStart(char16_t c) {
  return c >= 128 || (kTable.cls[c] & kCharTagStart);
}

// "/>" closes an empty element: c1 and c2 are the two units before the ">" (0 where they would
// lie before the tag's body), and the "/" must not end a name or an unquoted value.
inline bool ClosesEmptyElement(char16_t c1, char16_t c2) {
  return c1 == u'/' && (c2 == 0 || Is(c2, kCharSpace) || c2 == u'"' || c2 == u'\'');
}

}  // namespace xmlchars

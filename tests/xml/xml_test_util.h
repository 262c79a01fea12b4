// Helpers shared by the XML reader tests.
#pragma once

#include <string>

#include "xml/XmlDocument.h"

namespace xmltest {

// Narrow copy of UTF-16 text for test messages (non-ASCII units as \uXXXX).
inline std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

inline std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace xmltest

/*
 * Breaks text into UTF-8 characters and stray bytes, then rebuilds it with escapes or entities.
 * The two position tests feed the header's ForEachUtf8Char, and the functions below pass it a
 * visitor that sees one piece at a time. No state is kept between calls.
 */
#include "KeyforgeEscape.h"

#include <cstdio>

#include "platform/utf8sequence.h"

size_t Utf8CharLength(const std::string& text, size_t at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
  // The size test comes first, so nothing past the end is read; such a position gives 1, since 0
  // is kept for bad bytes.
  if (at >= text.size() || bytes[0] < 0x80) return 1;
  unsigned codePoint = 0;
  return plat::DecodeUtf8Sequence(bytes, text.size() - at, codePoint);
}

bool IsFFFEOrFFFF(const std::string& text, size_t at) {
  return text.compare(at, 2, "\xEF\xBF") == 0 && at + 2 < text.size() &&
         static_cast<unsigned char>(text[at + 2]) >= 0xBE;
}

bool IsUtf8(const std::string& text) {
  bool utf8 = true;
  ForEachUtf8Char(text, [&](const Utf8Char& ch) { utf8 = utf8 && ch.utf8; });
  return utf8;
}

std::string Printable(const std::string& text) {
  std::string out;
  char escape[8];
  ForEachUtf8Char(text, [&](const Utf8Char& ch) {
    const unsigned char c = static_cast<unsigned char>(text[ch.at]);
    if (ch.utf8 && ch.length == 2 && c == 0xC2 &&
        static_cast<unsigned char>(text[ch.at + 1]) < 0xA0) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(text[ch.at + 1]));
      out += escape;
    } else if (ch.fffeOrFfff) {
      out += static_cast<unsigned char>(text[ch.at + 2]) == 0xBE ? "\\uFFFE" : "\\uFFFF";
    } else if (!ch.utf8 || c < 0x20 || c == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    } else if (c == '\\') {
      // Doubled so that a literal \x1B in the text stays distinct from an escaped control byte.
      out += "\\\\";
    } else {
      out.append(text, ch.at, ch.length);
    }
  });
  return out;
}

std::string XmlText(const std::string& text) {
  std::string out;
  ForEachUtf8Char(text, [&](const Utf8Char& ch) {
    const unsigned char c = static_cast<unsigned char>(text[ch.at]);
    if (!ch.utf8 || ch.fffeOrFfff || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
      // One replacement per stray byte, not per broken sequence.
      out += "\xEF\xBF\xBD";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out.append(text, ch.at, ch.length);
    }
  });
  return out;
}

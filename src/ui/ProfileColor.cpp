/*
 * Tries three notations in turn on a normalized copy of the text: an RGB triple, hexadecimal after
 * 0X, then signed decimal. Each reader works from the start of the text and ignores whatever
 * follows the part it needs, so RGB(1,2,3 without its closing bracket still counts. Hexadecimal
 * must come before decimal, since ReadDecimal would take the leading 0 of 0X0000FF as the whole
 * number and give black.
 */
#include "ui/ProfileColor.h"

#include <cstddef>
#include <limits>

namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Takes upper case only, so the text must have passed through Normalize first.
int HexDigit(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Trimmed, upper case, without any blank.
std::u16string Normalize(const std::u16string& value) {
  size_t begin = 0, end = value.size();
  while (begin < end && IsSpace(value[begin])) ++begin;
  while (end > begin && IsSpace(value[end - 1])) --end;
  std::u16string text;
  for (size_t i = begin; i < end; ++i) {
    char16_t c = value[i];
    // Only blanks are dropped inside the text; a tab there stays, and one before a comma makes
    // ReadLiteral fail.
    if (c == u' ') continue;
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    text += c;
  }
  return text;
}

// A decimal number with an optional sign at `pos`, as scanf's %d reads it; the value saturates
// instead of overflowing.
bool ReadDecimal(const std::u16string& text, size_t& pos, long long& value) {
  size_t i = pos;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (i >= text.size() || !IsDigit(text[i])) return false;
  constexpr long long kMax = std::numeric_limits<uint32_t>::max();
  long long n = 0;
  // Digits past the limit are consumed but no longer added, so n stays at or below 42949672959,
  // far inside long long.
  for (; i < text.size() && IsDigit(text[i]); ++i) n = n > kMax ? n : n * 10 + (text[i] - u'0');
  value = negative ? -n : n;
  pos = i;
  return true;
}

bool ReadLiteral(const std::u16string& text, size_t& pos, const std::u16string& literal) {
  if (text.compare(pos, literal.size(), literal) != 0) return false;
  pos += literal.size();
  return true;
}

// "RGB(r,g,b": each component cut to its low 8 bits.
bool ReadRgb(const std::u16string& text, ColorRef& color) {
  size_t pos = 0;
  long long rgb[3];
  if (!ReadLiteral(text, pos, u"RGB(")) return false;
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && !ReadLiteral(text, pos, u",")) return false;
    if (!ReadDecimal(text, pos, rgb[i])) return false;
  }
  // RGB(6,78,144) gives 0x904E06; a component of 256 becomes 0 and -1 becomes 255.
  color = static_cast<ColorRef>((rgb[0] & 0xFF) | (rgb[1] & 0xFF) << 8 | (rgb[2] & 0xFF) << 16);
  return true;
}

bool ReadHex(const std::u16string& text, ColorRef& color) {
  if (text.compare(0, 2, u"0X") != 0 || text.size() < 3 || HexDigit(text[2]) < 0) return false;
  uint64_t n = 0;
  for (size_t i = 2; i < text.size() && HexDigit(text[i]) >= 0; ++i)
    n = n > 0xFFFFFFFFu ? n : n << 4 | static_cast<unsigned>(HexDigit(text[i]));
  color = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<ColorRef>(n);
  return true;
}

}  // namespace

ColorRef ParseProfileColor(const std::u16string& value, ColorRef fallback) {
  if (value.empty()) return fallback;
  const std::u16string text = Normalize(value);
  ColorRef color = fallback;
  if (ReadRgb(text, color) || ReadHex(text, color)) return color;
  size_t pos = 0;
  long long n = 0;
  // The cast keeps the low 32 bits, so -1 gives 0xFFFFFFFF.
  if (ReadDecimal(text, pos, n)) return static_cast<ColorRef>(n);
  return fallback;
}

/*
 * Joins surrogate pairs into code points and writes each as a UTF-8 lead byte followed by up to
 * three continuation bytes.
 */
#include "platform/commandline.h"

namespace plat {
namespace {

bool IsHighSurrogate(unsigned unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(unsigned unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A code point below 0x110000 (a lone surrogate included) in the UTF-8 byte pattern.
void AppendUtf8(std::string& out, unsigned codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
    return;
  }
  // The number of continuation bytes. U+20AC gives 2: lead 0xE0 | 0x2 = 0xE2, then 0x82 and 0xAC.
  const int tail = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
  static const unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[tail] | codePoint >> 6 * tail);
  for (int shift = 6 * (tail - 1); shift >= 0; shift -= 6)
    out += static_cast<char>(0x80 | (codePoint >> shift & 0x3F));
}

}  // namespace

std::string ArgumentToUtf8(const std::u16string& argument) {
  std::string out;
  // Three bytes per unit is the upper bound, as a pair takes four bytes for two units.
  out.reserve(argument.size() * 3);
  for (size_t i = 0; i < argument.size(); ++i) {
    unsigned unit = argument[i];
    if (IsHighSurrogate(unit) && i + 1 < argument.size() && IsLowSurrogate(argument[i + 1]))
      unit = 0x10000 + ((unit - 0xD800) << 10) + (argument[++i] - 0xDC00);
    AppendUtf8(out, unit);
  }
  return out;
}

}  // namespace plat

#include "ui/ChatText.h"

#include "config/KeyUseText.h"

namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-8 bytes of the character that starts at `i`, and how many units it takes. A lone
// surrogate is converted to U+FFFD, three bytes.
size_t Utf8Bytes(const std::u16string& text, size_t i, size_t& units) {
  const char16_t c = text[i];
  units = 1;
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    units = 2;
    return 4;
  }
  return 3;
}

}  // namespace

std::u16string FormatNumber(const std::u16string& format, int n) {
  return FillNumber(format, n);
}

size_t FitUtf8Length(const std::u16string& text, size_t maxBytes) {
  size_t bytes = 0, kept = 0;
  for (size_t i = 0; i < text.size();) {
    size_t units = 0;
    bytes += Utf8Bytes(text, i, units);
    if (bytes > maxBytes) return kept;
    i += units;
    kept = i;
  }
  return text.size();
}

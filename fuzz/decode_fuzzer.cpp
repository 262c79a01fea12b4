// DecodeReferences over arbitrary UTF-16 units, and the escaping round trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xml/XmlEntities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string value(size / 2, u'\0');
  for (size_t i = 0; i < value.size(); ++i)
    value[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  const std::u16string decoded = DecodeReferences(0, value.data(), static_cast<int>(value.size()));
  if (decoded.size() > value.size()) __builtin_trap();

  // Up to the first 0 unit, escaping then decoding gives the text back.
  const std::u16string text = value.c_str();
  for (int flags : {0, kXmlEncodeAttribute}) {
    const std::u16string encoded = EncodeMarkupChars(text.c_str(), flags);
    if (DecodeReferences(0, encoded.c_str(), -1) != text) __builtin_trap();
  }
  return 0;
}

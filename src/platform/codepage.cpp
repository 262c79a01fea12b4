// The measure-then-convert pair of calls, shared by both implementations of the code pages.
#include "platform/codepage.h"

namespace plat {

// Because the source length is -1, the measured size counts the NUL: an empty text measures 1, and
// a size of 0 can only mean failure.
std::optional<std::u16string> MultiByteToWide(unsigned codePage, unsigned flags, const char* text) {
  const int size = MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0);
  if (size <= 0) return std::nullopt;
  std::u16string wide(static_cast<size_t>(size), u'\0');
  if (MultiByteToWideChar(codePage, flags, text, -1, wide.data(), size) != size)
    return std::nullopt;
  wide.resize(static_cast<size_t>(size - 1));  // the NUL
  return wide;
}

// Works in the same two steps as MultiByteToWide, with flags 0 and no default character given.
std::optional<std::string> WideToMultiByte(unsigned codePage, const char16_t* text) {
  const int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  std::string narrow(static_cast<size_t>(size), '\0');
  if (WideCharToMultiByte(codePage, 0, text, -1, narrow.data(), size, nullptr, nullptr) != size)
    return std::nullopt;
  // Drops the counted NUL: "ab" measures 3 and leaves a length of 2.
  narrow.resize(static_cast<size_t>(size - 1));
  return narrow;
}

}  // namespace plat

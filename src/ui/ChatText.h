// Texts of the quick-chat list: the item prefix and the byte limit of a message.
#pragma once
#include <cstddef>
#include <string>

// A message edited in place holds at most 41 bytes of UTF-8.
constexpr size_t kChatEditMaxBytes = 41;
constexpr int kChatEditMaxChars = 41;

// `format` with its first "%d" replaced by `n` (the prefix string "喊话%d：" and its
// translations); a format without "%d" is returned as it is.
std::u16string FormatNumber(const std::u16string& format, int n);

// How many UTF-16 units of `text` to keep so that it fits `maxBytes` of UTF-8: all of them when
// it fits, else the longest shorter start that fits and does not split a surrogate pair.
size_t FitUtf8Length(const std::u16string& text, size_t maxBytes = kChatEditMaxBytes);

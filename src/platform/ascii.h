// ASCII case folding of UTF-16 names, as Windows compares class, section, key and message
// names: only A-Z and a-z are folded, every other unit must match exactly.
#pragma once
#include <string>

namespace plat {

inline char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

inline std::u16string AsciiLower(std::u16string s) {
  for (char16_t& c : s) c = AsciiLower(c);
  return s;
}

// `a` equals the NUL-terminated `b` without regard to ASCII case.
inline bool AsciiEqualNoCase(const std::u16string& a, const char16_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return i == a.size() && !b[i];
}

}  // namespace plat

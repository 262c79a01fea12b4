#include "keys/KeyParse.h"

#include <cctype>
#include <cstdlib>

#include "keys/KeyText.h"

namespace {

// Upper case without blanks: "Num +" and "NUM +" both become "NUM+".
std::string Normalize(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t')
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct Alias {
  const char* name;
  uint8_t code;
};

// Names people use besides the display names of the key table.
constexpr Alias kAliases[] = {
    {"BACKSPACE", 0x08}, {"ENTER", 0x0D},      {"CONTROL", 0x11}, {"MENU", 0x12},
    {"PAUSE", 0x13},     {"CAPSLOCK", 0x14},   {"ESCAPE", 0x1B},  {"PGUP", 0x21},
    {"PGDN", 0x22},      {"PRTSC", 0x2C},      {"INSERT", 0x2D},  {"DEL", 0x2E},
    {"WIN", 0x5B},       {"SCROLLLOCK", 0x91}, {"LALT", 0xA4},    {"RALT", 0xA5},
};

bool LookUpName(const std::string& normalized, uint8_t& code) {
  for (unsigned c = kFirstNamedCode; c <= kLastNamedCode; ++c) {
    std::u16string name;
    if (GetVirtualKeyName(c, name) && Normalize(WideToUtf8(name)) == normalized) {
      code = static_cast<uint8_t>(c);
      return true;
    }
  }
  for (const Alias& alias : kAliases) {
    if (normalized == alias.name) {
      code = alias.code;
      return true;
    }
  }
  // "NUMPAD7" and "KP7" for the keypad digits.
  for (const char* prefix : {"NUMPAD", "KP"}) {
    const std::string p = prefix;
    if (normalized.size() == p.size() + 1 && normalized.compare(0, p.size(), p) == 0 &&
        std::isdigit(static_cast<unsigned char>(normalized.back()))) {
      code = static_cast<uint8_t>(0x60 + (normalized.back() - '0'));
      return true;
    }
  }
  return false;
}

// Decimal, or hexadecimal after "0X" (the text is upper case here); a leading 0 is no octal
// mark, as in the key configuration file.
bool ParseNumber(const std::string& text, KeyValue& value) {
  const bool hex = text.size() > 2 && text.compare(0, 2, "0X") == 0;
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits[0]))) return false;
  char* end = nullptr;
  const unsigned long n = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
  if (*end || n > 0xFFFF) return false;
  value = static_cast<KeyValue>(n);
  return true;
}

}  // namespace

bool ParseKeyText(const std::string& text, KeyValue& value) {
  std::string rest = Normalize(text);
  if (rest.empty() || rest == "NONE") {
    value = KEY_NONE;
    return true;
  }
  // Modifiers are the words before a '+' that something else follows. They are passed over
  // and the rest is cut off once, so a long run of them costs time in proportion to its length.
  KeyValue mods = 0;
  const std::pair<const char*, KeyValue> modifiers[] = {{"CTRL+", KEYMOD_CTRL},
                                                        {"CONTROL+", KEYMOD_CTRL},
                                                        {"ALT+", KEYMOD_ALT},
                                                        {"SHIFT+", KEYMOD_SHIFT}};
  size_t at = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& [word, bit] : modifiers) {
      const size_t length = std::char_traits<char>::length(word);
      if (rest.size() - at > length && rest.compare(at, length, word) == 0) {
        mods |= bit;
        at += length;
        found = true;
      }
    }
  }
  rest.erase(0, at);
  uint8_t code = 0;
  if (LookUpName(rest, code)) {
    value = MakeKey(code, mods);
    return true;
  }
  // A number that names no key ("20742", "0x5106") is a key value as it is.
  return mods == 0 && ParseNumber(rest, value);
}

/*
 * Checks ParseKeyText in both directions: fixed spellings must give known values, and the text
 * GetHotKeyText makes for a named code must parse back to the value it came from. A value holds
 * the key code in its high byte and modifier bits in its low byte, 1 for Shift, 2 for Ctrl and 4
 * for Alt, so Ctrl+Alt+Q is 0x5100 + 6 = 0x5106.
 */
#include <gtest/gtest.h>

#include <string>

#include "keys/KeyParse.h"
#include "keys/KeyText.h"

namespace {

TEST(KeyParse, KeysAsPeopleWriteThem) {
  const std::pair<const char*, KeyValue> cases[] = {
      {"Ctrl+Alt+Q", 0x5106},
      {"ctrl + alt + q", 0x5106},
      {"CTRL + Alt + Q", 0x5106},
      {"Alt+Ctrl+Q", 0x5106},
      {"Num7", 0x6700},
      {"numpad7", 0x6700},
      {"F3", 0x7200},
      {"alt+f3", 0x7204},
      {"Shift", 0x1000},
      {"Ctrl+Shift", 0x1002},
      {"Ctrl+Alt", 0x1202},
      {"Shift+A", 0x4101},
      {"Num +", 0x6B00},
      {"ctrl+num+", 0x6B02},
      {"=", 0xBB00},
      {"Alt+\\", 0xDC04},
      {"Print Screen", 0x2C00},
      {"esc", 0x1B00},
      {"Enter", 0x0D00},
      {"PgUp", 0x2100},
      {"LAlt", 0xA400},
      {"none", KEY_NONE},
      {"", KEY_NONE},
      {"0x5106", 0x5106},
      {"20742", 0x5106},
      {"010", 0x000A},  // decimal, as in the file: no octal
      {"0x00ff", 0x00FF},
      {"Caps", 0x1400},
      {"1", 0x3100},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    KeyValue value = 0;
    EXPECT_TRUE(ParseKeyText(text, value));
    EXPECT_EQ(value, expected);
  }
  // The sentinel 0x1234 shows that a rejected text leaves the output alone. Modifiers must precede
  // the key, and 0x10000 is one past 16 bits.
  for (const char* bad :
       {"Ctrl+", "Hyper+Q", "F13", "Q+Ctrl", "0x10000", "NUM 10", "QQ", "0x", "0x-1", "08x"}) {
    KeyValue value = 0x1234;
    EXPECT_FALSE(ParseKeyText(bad, value)) << bad;
    EXPECT_EQ(value, 0x1234) << bad;
  }
}

TEST(KeyParse, EveryDisplayTextParsesBackToItsValue) {
  for (unsigned code = kFirstNamedCode; code <= kLastNamedCode; ++code) {
    for (KeyValue mods : {0, 2, 4, 6}) {
      const KeyValue value = MakeKey(static_cast<uint8_t>(code), mods);
      std::u16string text;
      // Codes without a name have no text to parse back.
      if (!GetHotKeyText(text, value)) continue;
      KeyValue parsed = 0;
      EXPECT_TRUE(ParseKeyText(WideToUtf8(text), parsed)) << WideToUtf8(text);
      EXPECT_EQ(parsed, value) << WideToUtf8(text);
    }
  }
}

}  // namespace

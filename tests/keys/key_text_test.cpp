/*
 * Checks the names of virtual-key codes, the display text of stored key values, the composing of a
 * captured key press and the UTF-8 conversions. Names are compared code by code with a map built
 * here, while the other tests run tables of fixed cases. Stored values carry the key code in the
 * high byte and the modifiers in the low byte, and a text lists CTRL, Alt and SHIFT in that order
 * before the key name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "keys/KeyText.h"

namespace {

// The expected names, built independently of the table: ranges by rule, the rest listed.
std::map<unsigned, std::u16string> ExpectedNames() {
  std::map<unsigned, std::u16string> names = {
      {0x08, u"BACK"},       {0x09, u"TAB"},       {0x0C, u"CLEAR"},      {0x0D, u"RETURN"},
      {0x10, u"SHIFT"},      {0x11, u"CTRL"},      {0x12, u"ALT"},        {0x13, u"Pause"},
      {0x14, u"CAPS"},       {0x15, u"KANA"},      {0x1B, u"ESC"},        {0x1C, u"CONVERT"},
      {0x1D, u"NONCONVERT"}, {0x1E, u"ACCEPT"},    {0x1F, u"MODECHANGE"}, {0x20, u"SPACE"},
      {0x21, u"PAGEUP"},     {0x22, u"PAGEDOWN"},  {0x23, u"END"},        {0x24, u"HOME"},
      {0x25, u"LEFT"},       {0x26, u"UP"},        {0x27, u"RIGHT"},      {0x28, u"DOWN"},
      {0x29, u"SELECT"},     {0x2A, u"PRINT"},     {0x2B, u"EXECUTE"},    {0x2C, u"PRINT SCREEN"},
      {0x2D, u"INS"},        {0x2E, u"DELETE"},    {0x2F, u"HELP"},       {0x5B, u"LWIN"},
      {0x5C, u"RWIN"},       {0x5D, u"APPS"},      {0x5F, u"SLEEP"},      {0x6A, u"NUM *"},
      {0x6B, u"NUM +"},      {0x6C, u"SEPARATOR"}, {0x6D, u"NUM -"},      {0x6E, u"NUM ."},
      {0x6F, u"NUM /"},      {0x90, u"NUM LOCK"},  {0x91, u"SCROLL"},     {0xA0, u"LSHIFT"},
      {0xA1, u"RSHIFT"},     {0xA2, u"LCTRL"},     {0xA3, u"RCTRL"},      {0xA4, u"LAlt"},
      {0xA5, u"RAlt"},       {0xBA, u";"},         {0xBB, u"="},          {0xBC, u","},
      {0xBD, u"-"},          {0xBE, u"."},         {0xBF, u"/"},          {0xC0, u"`"},
      {0xDB, u"["},          {0xDC, u"\\"},        {0xDD, u"]"},          {0xDE, u"'"},
  };
  // Digit and capital letter codes equal their ASCII values, so the character serves as both key
  // and name: 0x41 is "A".
  for (char16_t c = u'0'; c <= u'9'; ++c) names[c] = std::u16string(1, c);
  for (char16_t c = u'A'; c <= u'Z'; ++c) names[c] = std::u16string(1, c);
  for (unsigned i = 0; i < 10; ++i) names[0x60 + i] = u"NUM" + std::u16string(1, u'0' + i);
  // F1 to F12 take 0x70 to 0x7B. The next code, 0x7C, has no name, which a capture case below
  // relies on.
  for (unsigned i = 0; i < 12; ++i) {
    std::string f = "F" + std::to_string(i + 1);
    names[0x70 + i] = std::u16string(f.begin(), f.end());
  }
  return names;
}

TEST(KeyNames, EveryCodeHasExactlyItsNameOrNone) {
  const auto expected = ExpectedNames();
  // 60 listed names, 10 digits, 26 letters, 10 keypad digits and 12 function keys. A range that
  // overwrote a listed code would lower the count.
  ASSERT_EQ(expected.size(), 118u);
  // Runs past 0xFF so that a code wider than a byte is not taken by its low byte: 0x141 must have
  // no name although 0x41 has one.
  for (unsigned code = 0; code < 0x200; ++code) {
    SCOPED_TRACE(code);
    std::u16string text = u"untouched";
    const auto it = expected.find(code);
    if (it == expected.end()) {
      EXPECT_FALSE(GetVirtualKeyName(code, text));
      EXPECT_EQ(text, u"untouched");
    } else {
      EXPECT_TRUE(GetVirtualKeyName(code, text));
      EXPECT_EQ(text, it->second);
    }
  }
}

TEST(KeyText, HotKeyTextOfStoredValues) {
  // Only bits 0 to 2 of the low byte show up as modifiers: 0xF9 has just bit 0 set among them, so
  // 0x41F9 reads "SHIFT + A". A code without a name gives false and an empty text even with
  // modifiers set, as 0x0A06 shows.
  const struct {
    KeyValue value;
    bool named;
    std::u16string text;
  } cases[] = {
      {KEY_NONE, false, u""},
      {0xFFFF, false, u""},
      {0x0A00, false, u""},
      {0xDF00, false, u""},
      {0x0700, false, u""},
      {0x0A06, false, u""},
      {0x4100, true, u"A"},
      {0x4106, true, u"CTRL + Alt + A"},
      {0x4107, true, u"CTRL + Alt + SHIFT + A"},
      {0x4101, true, u"SHIFT + A"},
      {0x4105, true, u"Alt + SHIFT + A"},
      {0x41F9, true, u"SHIFT + A"},
      {0x0800, true, u"BACK"},
      {0xDE00, true, u"'"},
      {0x6000, true, u"NUM0"},
      {0x6E00, true, u"NUM ."},
      {0x2C00, true, u"PRINT SCREEN"},
      {0x1300, true, u"Pause"},
      {0xA404, true, u"Alt + LAlt"},
      {0x7204, true, u"Alt + F3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Old content must be cleared on failure, unlike GetVirtualKeyName, which leaves its output
    // untouched.
    std::u16string text = u"stale";
    EXPECT_EQ(GetHotKeyText(text, c.value), c.named);
    EXPECT_EQ(text, c.text);
  }
}

TEST(KeyText, CaptureComposesValueAndText) {
  // The value is composed even when the code has no name: 0x7C with Ctrl gives 0x7C02, and the
  // text is then the prefix alone. BACK and DELETE count as clearing keys with or without a
  // modifier. Ctrl and Alt pressed by themselves are modifier-only, but Shift (0x10) is not.
  const struct {
    unsigned code;
    bool ctrl, alt;
    KeyValue value;
    std::u16string prefix, text;
    bool isClear, isModifierOnly;
  } cases[] = {
      {'Q', true, true, 0x5106, u"CTRL + Alt + ", u"CTRL + Alt + Q", false, false},
      {'Q', false, true, 0x5104, u"Alt + ", u"Alt + Q", false, false},
      {0x10, false, false, 0x1000, u"", u"SHIFT", false, false},
      {0x08, true, false, 0x0802, u"CTRL + ", u"CTRL + BACK", true, false},
      {0x2E, false, false, 0x2E00, u"", u"DELETE", true, false},
      {0x11, true, false, 0x1102, u"CTRL + ", u"CTRL + CTRL", false, true},
      {0x12, false, true, 0x1204, u"Alt + ", u"Alt + ALT", false, true},
      {0x7C, true, false, 0x7C02, u"CTRL + ", u"CTRL + ", false, false},
      {0x05, false, false, 0x0500, u"", u"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const CapturedKey key = ComposeCapturedKey(c.code, c.ctrl, c.alt);
    EXPECT_EQ(key.value, c.value);
    EXPECT_EQ(key.prefix, c.prefix);
    EXPECT_EQ(key.text, c.text);
    EXPECT_EQ(key.isClear, c.isClear);
    EXPECT_EQ(key.isModifierOnly, c.isModifierOnly);
  }
}

TEST(KeyText, Utf8ConversionsRoundTripAndStopAtNul) {
  EXPECT_EQ(WideToUtf8(u""), "");
  EXPECT_EQ(Utf8ToWide(""), u"");
  // Mixes three-byte UTF-8 characters, ASCII and one character beyond U+FFFF, which is a surrogate
  // pair in UTF-16 and must become a single four-byte sequence.
  const std::u16string chinese = u"集合！<&> 第一套方案 \U0001F600";
  const std::string utf8 = WideToUtf8(chinese);
  EXPECT_EQ(utf8,
            "\xE9\x9B\x86\xE5\x90\x88\xEF\xBC\x81<&> \xE7\xAC\xAC\xE4\xB8\x80\xE5\xA5\x97"
            "\xE6\x96\xB9\xE6\xA1\x88 \xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToWide(utf8), chinese);
  // The text ends at its first NUL, as a C string would.
  EXPECT_EQ(WideToUtf8(std::u16string(u"ab\0cd", 5)), "ab");
}

}  // namespace

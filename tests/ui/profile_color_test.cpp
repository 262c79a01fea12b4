// Link colours read from the host's profile file.
#include <gtest/gtest.h>

#include "ui/ProfileColor.h"

namespace {

TEST(ProfileColor, ValueForms) {
  constexpr ColorRef kFallback = 0x123456;
  struct Row {
    const char16_t* value;
    ColorRef expected;
  };
  const Row rows[] = {
      {u"", kFallback},
      {u"rgb(0, 128, 255)", 0xFF8000},
      {u"  RGB( 10 ,20, 30 )  ", 0x1E140A},
      {u"RGB(300,0,0)", 0x00002C},  // cut to 8 bits
      {u"RGB(-1,0,0)", 0x0000FF},
      {u"RGB(1,2)", kFallback},
      {u"RGB(1,2,3", 0x030201},  // the closing parenthesis is not required
      {u"0x0000ff", 0x0000FF},
      {u"0X904E06", 0x904E06},
      {u"0xFFFFFFFFFF", 0xFFFFFFFF},
      {u"0x", 0},  // "0" is read as a decimal number
      {u"255", 0x0000FF},
      {u"12 34", 1234},  // blanks inside are removed
      {u"16711680abc", 0xFF0000},
      {u"-1", 0xFFFFFFFF},
      {u"blue", kFallback},
      {u"   ", kFallback},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.value, row.value + std::char_traits<char16_t>::length(row.value)));
    EXPECT_EQ(ParseProfileColor(row.value, kFallback), row.expected);
  }
}

}  // namespace

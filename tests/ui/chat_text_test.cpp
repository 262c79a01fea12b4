// The quick-chat prefix and the byte limit of an edited message.
#include <gtest/gtest.h>

#include <string>

#include "ui/ChatText.h"

namespace {

TEST(ChatText, FormatNumberReplacesTheFirstPlaceholderOnly) {
  EXPECT_EQ(FormatNumber(u"喊话%d：", 5), u"喊话5：");
  EXPECT_EQ(FormatNumber(u"%d-%d%s", 12), u"12-%d%s");
  EXPECT_EQ(FormatNumber(u"Chat:", 1), u"Chat:");
}

TEST(ChatText, FitUtf8LengthKeepsAtMost41Bytes) {
  const std::u16string ascii41(41, u'a');
  const std::u16string chinese14(14, u'中');  // 3 bytes each
  const std::u16string pair = u"\U0001F600";  // 4 bytes, two units
  struct Row {
    std::u16string text;
    size_t kept;
  };
  const Row rows[] = {
      {u"", 0},
      {ascii41, 41},
      {ascii41 + u"b", 41},
      {chinese14.substr(0, 13), 13},
      {chinese14, 13},                         // 42 bytes: the 14th character goes
      {std::u16string(40, u'a') + u"中", 40},  // 43 bytes
      {std::u16string(38, u'a') + u"é", 39},   // 40 bytes fit
      {std::u16string(37, u'a') + pair, 39},   // 41 bytes fit
      {std::u16string(38, u'a') + pair, 38},   // the pair is not split
      {std::u16string(39, u'a') + pair + u"x", 39},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.size());
    EXPECT_EQ(FitUtf8Length(row.text), row.kept);
  }
}

}  // namespace

// Command-line arguments from UTF-16 (the Windows command line) as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "platform/commandline.h"
#include "platform/utf8sequence.h"

namespace {

// Whether every byte of `bytes` decodes as UTF-8, as the tool's checks of names require.
bool AllUtf8(const std::string& bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    unsigned codePoint = 0;
    const size_t length =
        s[i] < 0x80 ? 1 : plat::DecodeUtf8Sequence(s + i, bytes.size() - i, codePoint);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

TEST(CommandLineArgument, EncodesEveryCharacterAndRefusesLoneSurrogates) {
  const struct {
    std::u16string argument;
    std::string utf8;
    bool valid;
  } cases[] = {
      {u"show", "show", true},
      {u"", "", true},
      {u"\u00E9\u07FF\u0800", "\xC3\xA9\xDF\xBF\xE0\xA0\x80", true},
      {u"Z:\\\u73A9\u5BB6\\\u952E\u4F4D.xml",
       "Z:\\\xE7\x8E\xA9\xE5\xAE\xB6\\\xE9\x94\xAE\xE4\xBD\x8D.xml", true},
      {u"\uFFFF\xD83D\xDE00\xDBFF\xDFFF", "\xEF\xBF\xBF\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},
      // A lone surrogate keeps its own bytes: nothing stands in for it.
      {u"a\xD83D", "a\xED\xA0\xBD", false},
      {u"\xD83Dx", "\xED\xA0\xBDx", false},
      {u"\xDE00", "\xED\xB8\x80", false},
      {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD", false},  // a pair in the wrong order
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string utf8 = plat::ArgumentToUtf8(c.argument);
    EXPECT_EQ(utf8, c.utf8);
    EXPECT_EQ(AllUtf8(utf8), c.valid);
  }
}

}  // namespace

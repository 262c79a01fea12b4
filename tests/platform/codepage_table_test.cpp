// The code pages of the XML reader's encoding table on this platform: which ones convert, what
// they give (the expected texts agree with iconv and with Windows), and the system code page.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/codepage.h"
#include "xml/CodePageTable.h"

namespace {

std::u16string Decode(unsigned codePage, const std::string& bytes) {
  const int n = plat::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                                          nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  plat::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(),
                            n);
  return out;
}

TEST(CodePageConversions, AgreeOnSampleTexts) {
  const struct {
    unsigned codePage;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {936, "\xB5\xDA\xD2\xBB\xCC\xD7\xB7\xBD\xB0\xB8", u"第一套方案"},
      {950, "\xC5\x5D\xC3\x7E\xB3\x5D\xA9\x77", u"魔獸設定"},
      {932, "\x83\x4C\x81\x5B\x90\xDD\x92\xE8", u"キー設定"},
      {949, "\xB4\xDC\xC3\xE0\xC5\xB0", u"단축키"},
      {1252, "\x80\x20\x63\x61\x66\xE9", u"€ café"},
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
      {866, "\x8F\xE0\xA8\xA2\xA5\xE2", u"Привет"},
      {20866, "\xF0\xD2\xC9\xD7\xC5\xD4", u"Привет"},
      {28605, "\xA4\xDF", u"€ß"},
      {54936, "\xB5\xDA\x94\x39\xFC\x36", u"第😀"},
      {874, "\xCA\xC7\xD1\xCA\xB4\xD5", u"สวัสดี"},
      {1253, "\xC5\xEB\xEB\xDC\xE4\xE1", u"Ελλάδα"},
      {28597, "\xC5\xEB\xEB\xDC\xE4\xE1", u"Ελλάδα"},
      {437, "\x82\xAB", u"é½"},
      {51949, "\xB4\xDC\xC3\xE0\xC5\xB0", u"단축키"},
      {20932, "\xA5\xAD\xA1\xBC\xC0\xDF\xC4\xEA", u"キー設定"},
      {1255, "\xF9\xEC\xE5\xED", u"שלום"},
      {1256, "\xD3\xE1\xC7\xE3", u"سلام"},
      {10000, "\x63\x61\x66\x8E", u"café"},
      {20127, "\x70\x6C\x61\x69\x6E", u"plain"},
      {65001, "\xE7\xAC\xAC\xF0\x9F\x98\x80", u"第😀"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(Decode(c.codePage, c.bytes), c.text);
  }
}

// The UTF-8 path decodes long ASCII runs in blocks: every split of a run around a multi-byte
// character, and a destination exactly as large as the result, must give the same text.
TEST(CodePageConversions, Utf8AsciiRunsAroundMultiByteCharacters) {
  for (size_t before = 0; before < 40; ++before) {
    const std::string bytes = std::string(before, 'a') + "\xE7\xAC\xAC" + std::string(33, 'b');
    const std::u16string expected = std::u16string(before, u'a') + u"第" + std::u16string(33, u'b');
    SCOPED_TRACE(before);
    EXPECT_EQ(Decode(plat::kCodePageUtf8, bytes), expected);
    std::u16string small(expected.size() - 1, u'\0');
    EXPECT_EQ(plat::MultiByteToWideChar(plat::kCodePageUtf8, 0, bytes.data(),
                                        static_cast<int>(bytes.size()), small.data(),
                                        static_cast<int>(small.size())),
              0);
  }
}

// Undecodable bytes become U+FFFD without failing the conversion, in every code page.
TEST(CodePageConversions, BadBytesAreReplaced) {
  EXPECT_EQ(Decode(936,
                   "a\xFF"
                   "b"),
            u"a\uFFFD"
            "b");
  EXPECT_EQ(Decode(936, "a\xB5"), u"a\uFFFD");  // a lead byte cut at the end
  EXPECT_EQ(plat::MultiByteToWideChar(936, plat::kMbErrInvalidChars, "a\xFF", 2, nullptr, 0), 0);
}

#if !defined(_WIN32)
// Code pages of the table that glibc's iconv cannot convert (listed in the README).
TEST(CodePageConversions, EveryCodePageOfTheTableConvertsExceptTheKnownFew) {
  const std::set<int> unavailable = {720,   853,   10001, 10002, 10003, 10004, 10005, 10006,
                                     10008, 10010, 10021, 10081, 10082, 20000, 20001, 20002,
                                     20003, 20004, 20005, 20105, 29001, 52936, 57002, 57003,
                                     57004, 57005, 57006, 57007, 57008, 57009, 57010, 57011};
  int count = 0;
  const CodePageNames* rows = CodePageTableRows(count);
  for (int r = 0; r < count; ++r) {
    SCOPED_TRACE(rows[r].codePage);
    EXPECT_EQ(plat::IsValidCodePage(static_cast<unsigned>(rows[r].codePage)),
              !unavailable.count(rows[r].codePage));
  }
}

// The system code page follows the locale the environment names, as a program started there sees
// it; the C locale counts as UTF-8.
TEST(CodePageConversions, SystemCodePageFollowsTheLocale) {
  const char* saved = std::getenv("LC_ALL");
  const std::string restore = saved ? saved : "";
  const struct {
    const char* locale;
    unsigned codePage;
  } cases[] = {{"C.UTF-8", 65001}, {"C", 65001}, {"zh_CN.GBK", 936}};
  for (const auto& c : cases) {
    locale_t probe = newlocale(LC_CTYPE_MASK, c.locale, static_cast<locale_t>(0));
    ASSERT_TRUE(probe) << "the locale " << c.locale
                       << " is missing on this machine (scripts/setup.sh generates it)";
    freelocale(probe);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(plat::GetACP(), c.codePage);
    EXPECT_EQ(Decode(plat::kCodePageAcp, c.codePage == 936 ? "\xB5\xDA" : "\xE7\xAC\xAC"), u"第");
  }
  if (saved)
    setenv("LC_ALL", restore.c_str(), 1);
  else
    unsetenv("LC_ALL");
}
#endif

}  // namespace

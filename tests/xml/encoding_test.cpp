// Encoding names, the converter from a named encoding to UTF-16, and the UTF-8 test.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "platform/codepage.h"
#include "xml/CodePageTable.h"
#include "xml/TextConverter.h"

namespace {

std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Every name of the table, as written and in capitals, gives its own row's code page.
TEST(CodePageTable, EveryNameMapsToItsCodePage) {
  int count = 0;
  const CodePageNames* rows = CodePageTableRows(count);
  std::set<std::string> names;
  std::set<int> codePages;
  for (int r = 0; r < count; ++r) {
    codePages.insert(rows[r].codePage);
    std::string list = rows[r].names;
    for (size_t pos = 0; pos <= list.size();) {
      size_t comma = list.find(',', pos);
      if (comma == std::string::npos) comma = list.size();
      const std::string name = list.substr(pos, comma - pos);
      pos = comma + 1;
      SCOPED_TRACE(name);
      EXPECT_TRUE(names.insert(name).second) << "listed twice";
      EXPECT_EQ(CodePageFromName(Widen(name).c_str()), rows[r].codePage);
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper != "UTF-32") {
        EXPECT_EQ(CodePageFromName(Widen(upper).c_str()), rows[r].codePage);
      }
    }
  }
  EXPECT_EQ(names.size(), 365u);
  EXPECT_EQ(codePages.size(), 110u);
}

TEST(CodePageTable, NamesOutsideTheTable) {
  const struct {
    std::u16string name;
    int codePage;
  } cases[] = {
      {u"", 0},            // no name: the system code page
      {u"UTF-32", 65005},  // the reader's own 32-bit conversion, exact case only
      {u"Utf-32", 12000},  // any other spelling is the table's utf-32
      {u"GB2312", 936},
      {u"gbK", 936},
      {u"cp1256 ", 1256},  // the entry with the trailing space
      {u"cp1256  ", -1},
      {u"utf-8 ", -1},
      {u"utf", -1},
      {u"shift_jis", 932},
      {u"x-mac-chinesesimp", 10008},
      {std::u16string(99, u'a'), -1},
      {std::u16string(100, u'a'), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(CodePageFromName(c.name.c_str()), c.codePage);
  }
  EXPECT_EQ(CodePageFromName(nullptr), 0);
}

std::u16string Convert(const char16_t* encoding, const std::string& bytes) {
  CTextConverter converter(encoding, bytes.data(), bytes.size());
  const size_t count = converter.Convert(nullptr, 0, u"UTF-16");
  std::u16string out(count, u'\0');
  const size_t written = converter.Convert(out.data(), out.size(), u"UTF-16");
  EXPECT_EQ(written, count) << "counting and converting disagree";
  out.resize(written);
  return out;
}

TEST(TextConverter, ConvertsFromNamedEncodings) {
  const struct {
    const char16_t* encoding;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {u"UTF-8", "a\xE7\xAC\xAC", u"a第"},
      {u"gb2312", "\xB5\xDA\xD2\xBB", u"第一"},
      {u"big5", "\xC5\x5D", u"魔"},
      {u"koi8-r", "\xF0\xD2", u"Пр"},
      {u"UTF-8",
       "a\xFF"
       "b",
       u"a\uFFFD"
       "b"},  // undecodable bytes never fail
      // UTF-16 without a byte-order mark is taken unit by unit.
      {u"utf-16", std::string("<\0\x2C\x7B", 4), u"<第"},
      {u"UTF-16BE", std::string("\0<\x7B\x2C", 4), u"<第"},
      {u"UTF-16", std::string("a\0b", 3), u"a"},  // an odd last byte is dropped
      // 32-bit units: below 0x10000 one unit, above it a surrogate pair.
      {u"UTF-32", std::string("A\0\0\0\x00\xF6\x01\0", 8), u"A\U0001F600"},
      {u"utf-32be", std::string("\0\0\0A\0\x01\xF6\x00", 8), u"A\U0001F600"},
      {u"UTF-32", std::string("A\0\0", 3), u""},  // a cut unit is not converted
      {u"", "", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(Convert(c.encoding, c.bytes), c.text);
  }
}

// Unknown names and code pages the platform cannot convert fall back to the system code page.
TEST(TextConverter, UnknownOrUnavailableEncodingsUseTheSystemCodePage) {
  const std::string bytes = "\xE7\xAC\xAC";
  const std::u16string asSystem = [&] {
    CTextConverter converter(u"", bytes.data(), bytes.size());
    std::u16string out(8, u'\0');
    out.resize(converter.Convert(out.data(), out.size(), u"UTF-16"));
    return out;
  }();
  EXPECT_EQ(Convert(u"no-such-encoding", bytes), asSystem);
  CTextConverter unknown(u"no-such-encoding", bytes.data(), bytes.size());
  EXPECT_EQ(unknown.SourceCodePage(), 0);
  if (!plat::IsValidCodePage(52936)) {
    CTextConverter hz(u"hz-gb-2312", bytes.data(), bytes.size());
    EXPECT_EQ(hz.SourceCodePage(), 0);
  }
}

TEST(TextConverter, OnlyConvertsToUtf16) {
  CTextConverter converter(u"UTF-8", "abc", 3);
  EXPECT_EQ(converter.Convert(nullptr, 0, u"utf-16le"), 3u);
  EXPECT_EQ(converter.Convert(nullptr, 0, u"gbk"), 0u);
}

TEST(IsValidUtf8, FollowsTheLeadByteBits) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"plain ascii", true},
      {"\xE7\xAC\xAC\xC3\xA9\xF0\x9F\x98\x80", true},
      {"\xC0\x80", true},      // overlong forms pass: only the bit patterns are checked
      {"\xED\xA0\x80", true},  // so do surrogates
      {"\x80\x80", true},      // a stray continuation byte is read as a two-byte lead
      {"\x80"
       "A",
       false},
      {"\xE7\xAC", false},                 // cut at the end
      {"\xF8\x80\x80\x80", false},         // five-byte leads are not UTF-8
      {"\xC4\xE3\xBA\xC3", false},         // GBK
      {"\xB5\xDA\xD2\xBB", true},          // GBK too, but its bits happen to fit a four-byte lead
      {std::string("ok\0\xFF", 4), true},  // the scan stops at a 0 byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsValidUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
              c.valid);
  }
  EXPECT_FALSE(IsValidUtf8(reinterpret_cast<const unsigned char*>("\xC3\xA9"), 1));
}

}  // namespace

// Profile reading with the Win32 contract; the same cases run against the real function under
// Wine and against our own reader on Linux.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/profile.h"
#include "platform/test_paths.h"

namespace {

// Each test sets m_file first, since Get passes that path on as it stands, and then reads values
// through Get.
class ProfileTest : public ::testing::Test {
 protected:
  // Writes `bytes` to a file of the build tree and returns its wide path.
  std::u16string Write(const std::string& name, const std::string& bytes) {
    const std::string relative = "test-tmp-" + name;
    std::ofstream(std::string(KF_BUILD_DIR) + "/" + relative, std::ios::binary) << bytes;
    return testpaths::BuildPath(relative);
  }

  std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* def,
                     unsigned size = 64, unsigned* result = nullptr) {
    // The platform function is told `size`, not the real capacity, so `size` must stay at or below
    // 64.
    char16_t buf[64];
    const unsigned n = plat::GetPrivateProfileStringW(section, key, def, buf, size, m_file.c_str());
    if (result) *result = n;
    // Built from the returned count rather than up to the first NUL, so the NULs between listed
    // names survive.
    return std::u16string(buf, n);
  }

  std::u16string m_file;
};

// The last header repeats ChangeHotKey in lower case, yet lookups must still find the keys of the
// first block. NoValue has no equals sign and so gives the default, while `Empty=` gives an empty
// text.
const char kHostProfile[] =
    "; host settings\r\n"
    "[General]\r\n"
    "Name = Host \r\n"
    "[ChangeHotKey]\r\n"
    "  ChangeRebackSyskeySet =  0x904E06  \r\n"
    "ChangeHotKey_Recommendations=\"  255 \"\r\n"
    "Quoted='x'\r\n"
    "Half=\"open\r\n"
    ";Commented=1\r\n"
    "NoValue\r\n"
    "Empty=\r\n"
    "[changehotkey]\r\n"
    "Later=1\r\n";

TEST_F(ProfileTest, ReadsValuesAsTheSystemDoes) {
  m_file = Write("host.ini", kHostProfile);
  const struct {
    const char16_t* section;
    const char16_t* key;
    const char16_t* expected;
  } rows[] = {
      {u"ChangeHotKey", u"ChangeRebackSyskeySet", u"0x904E06"},       // blanks dropped
      {u"CHANGEHOTKEY", u"changerebacksyskeyset", u"0x904E06"},       // any case
      {u"ChangeHotKey", u"ChangeHotKey_Recommendations", u"  255 "},  // quotes keep inner blanks
      {u"ChangeHotKey", u"Quoted", u"x"},
      {u"ChangeHotKey", u"Half", u"\"open"},
      {u"ChangeHotKey", u"Empty", u""},
      {u"ChangeHotKey", u"NoValue", u"dflt"},
      {u"ChangeHotKey", u"Name", u"dflt"},
      {u"General", u"Name", u"Host"},
      {u"Missing", u"Name", u"dflt"},
  };
  for (const auto& row : rows) {
    // A char16_t string has no text output on a stream, so the trace shows the pointer.
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(row.key));
    EXPECT_EQ(Get(row.section, row.key, u"dflt"), row.expected);
  }
}

TEST_F(ProfileTest, DefaultsLoseTrailingBlanksAndMissingFilesGiveThem) {
  m_file = testpaths::BuildPath("test-tmp-no-such-profile.ini");
  // Only the trailing blanks go: the leading one stays in the result.
  EXPECT_EQ(Get(u"ChangeHotKey", u"ChangeRebackSyskeySet", u" 7  "), u" 7");
  EXPECT_EQ(Get(u"ChangeHotKey", u"ChangeRebackSyskeySet", nullptr), u"");
}

TEST_F(ProfileTest, CutsValuesToTheBuffer) {
  m_file = Write("cut.ini", "[S]\nK=abcdef\n");
  unsigned n = 0;
  // A size of 4 leaves room for three characters and the NUL; the returned count leaves the NUL
  // out.
  EXPECT_EQ(Get(u"S", u"K", u"", 4, &n), u"abc");
  EXPECT_EQ(n, 3u);
  // Six characters and the NUL fill a size of 7 exactly, so nothing is cut.
  EXPECT_EQ(Get(u"S", u"K", u"", 7, &n), u"abcdef");
  // The default is cut by the same rule: a size of 5 keeps four characters.
  EXPECT_EQ(Get(u"S", u"Missing", u"defaultvalue", 5, &n), u"defa");
}

TEST_F(ProfileTest, ListsSectionAndKeyNamesWithDoubleNul) {
  m_file = Write("list.ini", "[One]\na=1\n;note\nbb=2\n[Two]\n");
  unsigned n = 0;
  // The count includes the NUL after each name but not the final one: 3 + 1 + 3 + 1 = 8.
  EXPECT_EQ(Get(nullptr, nullptr, u"", 64, &n), std::u16string(u"One\0Two\0", 8));
  EXPECT_EQ(Get(u"one", nullptr, u"", 64, &n), std::u16string(u"a\0bb\0", 5));
  // Too small: the list is cut, the last name too, and it ends in two NULs.
  char16_t buf[7] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  // The buffer starts full of x, so both closing NULs must have been written by the call. The
  // count is the size less two, 7 - 2 = 5: "One", its NUL and "T".
  n = plat::GetPrivateProfileStringW(nullptr, nullptr, u"", buf, 7, m_file.c_str());
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::u16string(buf, 7), std::u16string(u"One\0T\0\0", 7));
}

TEST_F(ProfileTest, ReadsUtf16FilesWithChineseText) {
  const std::u16string text = u"\uFEFF[链接]\r\n颜色=红色\r\n";
  std::string bytes;
  // Each unit is stored low byte first, so the leading U+FEFF becomes the bytes FF FE, the mark of
  // little-endian UTF-16.
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  m_file = Write("utf16.ini", bytes);
  EXPECT_EQ(Get(u"链接", u"颜色", u""), u"红色");
}

}  // namespace

/*
 * Converts text between byte code pages and UTF-16 and compares the results with exact strings.
 * The two local helpers call a conversion twice, first without a buffer to learn the length, then
 * into a string of that size. They pass explicit lengths, so no terminator is counted. The
 * remaining cases call the platform functions directly: a source length of -1, strict decoding,
 * and the whole-text forms, whose refusal tests as false instead of being a count of 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace {

std::u16string ToWide(unsigned cp, const std::string& s) {
  int n = plat::MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  plat::MultiByteToWideChar(cp, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// The same flag pointer goes to both calls, so the caller reads what it holds after the second
// one.
std::string ToNarrow(unsigned cp, const std::u16string& s, bool* usedDefault = nullptr) {
  int n = plat::WideCharToMultiByte(cp, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                    nullptr, usedDefault);
  std::string out(static_cast<size_t>(n), '\0');
  plat::WideCharToMultiByte(cp, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                            usedDefault);
  return out;
}

TEST(CodePage, RoundTripsChineseThroughUtf8AndGbk) {
  const std::u16string text = u"第一套方案 <&> A";
  EXPECT_EQ(ToWide(plat::kCodePageUtf8, ToNarrow(plat::kCodePageUtf8, text)), text);
  EXPECT_EQ(ToNarrow(936, u"第"), "\xB5\xDA");
  EXPECT_EQ(ToWide(936, ToNarrow(936, text)), text);
}

TEST(CodePage, SizeQueryWithTerminatorCountsTheNul) {
  EXPECT_EQ(
      plat::WideCharToMultiByte(plat::kCodePageUtf8, 0, u"ab", -1, nullptr, 0, nullptr, nullptr),
      3);
  // Three bytes decode to one UTF-16 unit, and the terminator makes it 2.
  EXPECT_EQ(plat::MultiByteToWideChar(plat::kCodePageUtf8, 0, "\xE7\xAC\xAC", -1, nullptr, 0), 2);
}

TEST(CodePage, ReportsCharactersWithoutEquivalent) {
  bool used = false;
  EXPECT_EQ(ToNarrow(20127, u"a\u4e00", &used), "a?");
  EXPECT_TRUE(used);
}

TEST(CodePage, StrictUtf8RefusesInvalidBytes) {
  EXPECT_EQ(plat::MultiByteToWideChar(plat::kCodePageUtf8, plat::kMbErrInvalidChars, "a\xFF", 2,
                                      nullptr, 0),
            0);
  // Without the strict flag the same bytes convert, with U+FFFD in place of the bad one.
  EXPECT_EQ(ToWide(plat::kCodePageUtf8, "a\xFF"), u"a\uFFFD");
}

// The whole-text helpers: the result ends before the NUL, an empty text converts to an empty
// one, and a refused conversion gives nothing.
TEST(CodePage, WholeTextConversions) {
  EXPECT_EQ(plat::MultiByteToWide(plat::kCodePageUtf8, 0, "第a"), u"第a");
  EXPECT_EQ(plat::WideToMultiByte(936, u"第"), "\xB5\xDA");
  EXPECT_EQ(plat::MultiByteToWide(plat::kCodePageUtf8, 0, ""), u"");
  EXPECT_EQ(plat::WideToMultiByte(plat::kCodePageUtf8, u""), "");
  EXPECT_FALSE(plat::MultiByteToWide(plat::kCodePageUtf8, plat::kMbErrInvalidChars, "a\xFF"));
  EXPECT_FALSE(plat::WideToMultiByte(12345, u"a"));  // no such code page
}

}  // namespace

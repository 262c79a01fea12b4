// UTF-8 widening: each path (scalar, SSE2, SSSE3, AVX2, AVX-512 where the processor has them) gives
// the same units, at every position of a vector; bytes that are not UTF-8 become U+FFFD one by one.
// The count notes 0 bytes wherever they are.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "xml/Utf8Widening.h"

namespace {

std::vector<plat::SimdLevel> AvailablePaths() {
  std::vector<plat::SimdLevel> paths;
  for (plat::SimdLevel path : plat::kSimdLevels)
    if (plat::SimdLevelAvailable(path)) paths.push_back(path);
  return paths;
}

std::u16string Widen(plat::SimdLevel path, const std::string& bytes) {
  std::u16string out(bytes.size(), u'?');
  out.resize(plat::WidenUtf8(path, reinterpret_cast<const unsigned char*>(bytes.data()),
                             bytes.size(), out.data()));
  return out;
}

TEST(Utf8Widening, DecodesAtEveryPositionOfAVector) {
  const struct {
    std::string bytes;
    std::u16string text;
    bool valid;
  } cases[] = {
      {"\xE7\xAC\xAC\xE4\xB8\x80", u"第一", true},
      {"\xC3\xA9z\xDF\xBF", u"\u00E9z\u07FF", true},
      {"\xC2\x80\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
       u"\u0080\u0800\uD7FF\uE000\uFFFF", true},  // the edges of the 2- and 3-byte ranges
      {"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", u"\xD83D\xDE00\xDBFF\xDFFF", true},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
      {"\x80", u"\uFFFD", false},
      {"\xC0\x80\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // overlong
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD", false},            // overlong
      {"\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD", false},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},            // surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // past U+10FFFF
      {"\xE7\xAC"
       "a\xE7",
       u"\uFFFD\uFFFDa\uFFFD", false},  // cut short
      {"\xF5\xFF\xFE", u"\uFFFD\uFFFD\uFFFD", false},
      {"\xC3\xA9\xA9\xE4\xB8\x80\x80", u"\u00E9\uFFFD\u4E00\uFFFD", false},  // one too many
      {"\xC3\xC3\xA9\xE4\xB8\xE4\xB8\x80", u"\uFFFD\u00E9\uFFFD\uFFFD\u4E00", false},
  };
  const std::vector<plat::SimdLevel> paths = AvailablePaths();
  for (const auto& c : cases) {
    for (size_t pad = 0; pad < 70; ++pad) {
      const std::string bytes = std::string(pad, '<') + c.bytes + std::string(70 - pad, '>');
      const std::u16string text =
          std::u16string(pad, u'<') + c.text + std::u16string(70 - pad, u'>');
      for (plat::SimdLevel path : paths) {
        SCOPED_TRACE(testing::Message() << "path " << int(path) << ", pad " << pad << ", case "
                                        << testing::PrintToString(c.bytes));
        ASSERT_EQ(Widen(path, bytes), text);
        bool zeroByte = false;
        const size_t units = plat::CountUtf8Units(
            path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &zeroByte);
        if (c.valid) {
          ASSERT_EQ(units, text.size());
        }
        ASSERT_EQ(zeroByte, bytes.find('\0') != std::string::npos);
      }
    }
  }
}

// Long mixed texts (ASCII runs, Chinese, 4-byte sequences, stray bytes) give the scalar path's
// units on every vector path, and the count of the valid ones is exact.
TEST(Utf8Widening, VectorPathsAgreeWithTheScalarPath) {
  const char* const pieces[] = {"<item val=\"",
                                "\xE5\xAE\x8B\xE4\xBD\x93",
                                " ",
                                "\xF0\x9F\x98\x80",
                                "\xC3\xA9",
                                "abcdefghijklmnopqrstuvwxyz0123456789",
                                "\xE4",
                                "\xBF"};
  std::mt19937 rng(3);
  const std::vector<plat::SimdLevel> paths = AvailablePaths();
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    bool valid = true;
    for (int n = std::uniform_int_distribution<int>(0, 60)(rng); n > 0; --n) {
      const int piece = std::uniform_int_distribution<int>(0, round % 2 ? 7 : 5)(rng);
      valid &= piece < 6;
      bytes += pieces[piece];
    }
    const std::u16string want = Widen(plat::SimdLevel::kScalar, bytes);
    for (plat::SimdLevel path : paths) {
      ASSERT_EQ(Widen(path, bytes), want) << testing::PrintToString(bytes);
      if (valid) {
        ASSERT_EQ(plat::CountUtf8Units(path, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       bytes.size()),
                  want.size());
      }
    }
  }
}

}  // namespace

// LoadFile: encodings worked out from a file's bytes, the text, the events and the flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codepage.h"
#include "platform/test_paths.h"
#include "xml/Utf8Widening.h"
#include "xml/XmlDocument.h"
#include "xml/XmlFile.h"

namespace {

std::string Utf16Bytes(const std::u16string& text, bool bigEndian) {
  std::string out;
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

std::u16string SystemCodePage(const std::string& bytes) {
  std::u16string out(bytes.size(), u'\0');
  out.resize(static_cast<size_t>(
      plat::MultiByteToWideChar(plat::kCodePageAcp, 0, bytes.data(), static_cast<int>(bytes.size()),
                                out.data(), static_cast<int>(out.size()))));
  return out;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

class LoadFileTest : public ::testing::Test {
 protected:
  void Write(const std::string& bytes) { std::ofstream(m_file, std::ios::binary) << bytes; }
  bool Load(std::u16string& text, std::u16string& report, int& flags) {
    return CXmlDocument::LoadFile(testpaths::Widen(m_file.string()).c_str(), text, &report, &flags);
  }
  void TearDown() override { std::filesystem::remove(m_file); }
  std::filesystem::path m_file = std::filesystem::temp_directory_path() / "kf_load_file_test.xml";
};

TEST_F(LoadFileTest, EncodingsTextAndEvents) {
  const std::string decl100 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>" +
                              std::string(45, 'x') + Repeat("\xE7\xAC\xAC", 10) + "</a>";
  const std::string meta =
      "<html><head><meta http-equiv='content-type' content='text/html; charset=big5'>";
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
    std::u16string report;
    int flags;  // handed back (the caller passes 0x8)
  } cases[] = {
      {"UTF-8 mark wins over the declaration",
       "\xEF\xBB\xBF<?xml encoding='gbk'?><a>\xE7\xAC\xAC</a>", u"<?xml encoding='gbk'?><a>第</a>",
       u"<bom/><read encoding=\"UTF-8\" length=\"32\"/><converted_to encoding=\"UTF-16\" "
       u"length=\"30\"/>",
       0xC},
      {"UTF-16BE mark", "\xFE\xFF" + Utf16Bytes(u"<a>第</a>", true), u"<a>第</a>",
       u"<bom/><read encoding=\"UTF-16BE\" length=\"8\"/><endian_swap/>", 0x88},
      {"UTF-16LE mark", "\xFF\xFE" + Utf16Bytes(u"<a/>", false), u"<a/>",
       u"<bom/><read encoding=\"UTF-16LE\" length=\"4\"/>", 0x9},
      {"a mark and nothing else", "\xFF\xFE", u"",
       u"<bom/><read encoding=\"UTF-16LE\" length=\"0\"/>", 0x9},
      {"declared GB2312", "<?xml version='1.0' encoding='GB2312'?><a>\xB5\xDA</a>",
       u"<?xml version='1.0' encoding='GB2312'?><a>第</a>",
       u"<read encoding=\"GB2312\" length=\"48\"/><converted_to encoding=\"UTF-16\" "
       u"length=\"47\"/>",
       0x8},
      {"declared gbk", "<?xml encoding=\"gbk\" ?><a>\xB5\xDA</a>",
       u"<?xml encoding=\"gbk\" ?><a>第</a>",
       u"<read encoding=\"gbk\" length=\"32\"/><converted_to encoding=\"UTF-16\" length=\"31\"/>",
       0x8},
      {"120 bytes, 100 characters", decl100, u"",
       u"<read encoding=\"UTF-8\" length=\"120\"/><converted_to encoding=\"UTF-16\" "
       u"length=\"100\"/>",
       0x8},
      {"the declared name as written", "<?xml version='1.0' encoding='utf-8'?><a/>",
       u"<?xml version='1.0' encoding='utf-8'?><a/>",
       u"<read encoding=\"utf-8\" length=\"42\"/><converted_to encoding=\"UTF-16\" length=\"42\"/>",
       0x8},
      {"no declaration, starts with <", "<a>\xE7\xAC\xAC</a>", u"<a>第</a>",
       u"<read encoding=\"UTF-8\" length=\"10\"/><converted_to encoding=\"UTF-16\" length=\"8\"/>",
       0x8},
      {"a space first: the declaration is not used, the bytes are UTF-8",
       " <?xml encoding='gbk'?><a>\xE7\xAC\xAC</a>", u" <?xml encoding='gbk'?><a>第</a>",
       u"<read encoding=\"UTF-8\" length=\"33\"/><utf8_detection/>"
       u"<converted_to encoding=\"UTF-16\" length=\"31\"/>",
       0x8},
      {"html meta charset", meta + "<title>\xC5\x5D</title>", u"",
       u"<read encoding=\"big5\" length=\"95\"/><converted_to encoding=\"UTF-16\" length=\"94\"/>",
       0x8},
      {"html meta beyond the first 1024 bytes",
       "<html><!--" + std::string(1020, ' ') + "-->" + meta, u"",
       u"<read encoding=\"UTF-8\" length=\"1111\"/><converted_to encoding=\"UTF-16\" "
       u"length=\"1111\"/>",
       0x8},
      {"zero bytes are dropped", std::string("<a>\0x\0</a>", 10), u"<a>x</a>",
       u"<read encoding=\"UTF-8\" length=\"10\"/><nulls_removed count=\"2\"/>"
       u"<converted_to encoding=\"UTF-16\" length=\"8\"/>",
       0x8},
      // An empty file ends the open before the byte-order-mark bits are looked at.
      {"empty file", "", u"", u"<read encoding=\"\" length=\"0\"/>", 0xC},
      // UTF-16 without a mark is read as UTF-16 when it names UTF-16 or nothing.
      {"UTF-16LE without a mark", Utf16Bytes(u"<?xml encoding='UTF-16'?><a>第</a>", false),
       u"<?xml encoding='UTF-16'?><a>第</a>", u"<read encoding=\"UTF-16\" length=\"33\"/>", 0x8},
      {"UTF-16BE without a mark or a name", Utf16Bytes(u"<a>第</a>", true), u"<a>第</a>",
       u"<read encoding=\"UTF-16BE\" length=\"8\"/><endian_swap/>", 0x8},
      // One 0 byte beside the first "<" does not make UTF-16 (it was read as UTF-16 and lost
      // whole): a byte file with the 0 removed.
      {"byte file with a 0 beside its first <", std::string("<\0a/>", 5), u"<a/>",
       u"<read encoding=\"UTF-8\" length=\"5\"/><nulls_removed count=\"1\"/>"
       u"<converted_to encoding=\"UTF-16\" length=\"4\"/>",
       0x8},
      // A byte file cannot be UTF-16, whatever it says: it is read as if it named nothing.
      {"byte file naming UTF-16", "<?xml encoding='utf-16'?><a>\xE7\xAC\xAC</a>",
       u"<?xml encoding='utf-16'?><a>第</a>",
       u"<read encoding=\"UTF-8\" length=\"35\"/><converted_to encoding=\"UTF-16\" length=\"33\"/>",
       0x8},
      // Nor UTF-32 (it used to be converted as UTF-32 into garbage).
      {"byte file naming UTF-32", "<?xml encoding='UTF-32'?><a>\xE7\xAC\xAC</a>",
       u"<?xml encoding='UTF-32'?><a>第</a>",
       u"<read encoding=\"UTF-8\" length=\"35\"/><converted_to encoding=\"UTF-16\" length=\"33\"/>",
       0x8},
      {"byte file naming UTF-32BE", "<?xml encoding='utf-32be'?><a>x</a>",
       u"<?xml encoding='utf-32be'?><a>x</a>",
       u"<read encoding=\"UTF-8\" length=\"35\"/><converted_to encoding=\"UTF-16\" length=\"35\"/>",
       0x8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.bytes);
    std::u16string text = u"old", report = u"old";
    int flags = 0x8 | 0x4;  // an old byte-order-mark bit does not survive a load
    EXPECT_TRUE(Load(text, report, flags));
    if (!c.text.empty() || c.bytes.empty()) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(flags, c.flags);
  }
}

TEST_F(LoadFileTest, ConvertedTextOfNamedCodePages) {
  Write(
      "<html><head><meta http-equiv='Content-Type' content='text/html; "
      "charset=big5'><title>\xC5\x5D</title>");
  std::u16string text, report;
  int flags = 0;
  ASSERT_TRUE(Load(text, report, flags));
  EXPECT_NE(text.find(u"<title>魔</title>"), std::u16string::npos);
}

// Neither a mark, nor a name, nor "<" first, nor valid UTF-8: the system code page.
TEST_F(LoadFileTest, FallsBackToTheSystemCodePage) {
  const std::string bytes = " <a>\xB5\xDA\xFF</a>";
  Write(bytes);
  std::u16string text, report;
  int flags = 0;
  ASSERT_TRUE(Load(text, report, flags));
  EXPECT_EQ(text, SystemCodePage(bytes));
  EXPECT_EQ(
      report,
      u"<read encoding=\"\" length=\"11\"/><utf8_detection/><converted_to encoding=\"UTF-16\" "
      u"length=\"" +
          [&] {
            const std::string n = std::to_string(text.size());
            return std::u16string(n.begin(), n.end());
          }() +
          u"\"/>");
}

// Long UTF-8 text, valid and not, is converted in pieces; the result is that of one widening of
// the whole (on Windows too, where the system's own conversion replaces bad bytes its own way),
// whatever falls on the edges of the pieces.
TEST_F(LoadFileTest, LongUtf8TextConvertsAsAWhole) {
  static const char* const kParts[] = {"a",    "\xE7\xAC\xAC", "\xF0\x9F\x98\x80", "\xC3\xA9",
                                       "\x80", "\xE7\xAC",     "\xF0\x9F",         "\xFF"};
  for (int seed = 0; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    // Seed 0: a character followed by stray continuation bytes across the first piece's edge
    // (8192 bytes); 1-3: mostly valid text, seed 3 with broken sequences mixed in; 4: stray
    // continuation bytes, which widen to far more units than the count of valid text gives.
    std::string bytes = "<" + std::string(8187, 'a') + "\xE7\xAC\xAC\x80\x80\x80\x80\x80";
    if (seed == 4) bytes += std::string(30000, '\x80');
    unsigned state = static_cast<unsigned>(seed);
    while (seed && seed < 4 && bytes.size() < 40000) {
      state = state * 1103515245u + 12345u;
      bytes += kParts[(state >> 16) % (seed == 3 ? 8 : 4)];
    }
    Write(bytes);
    std::u16string text, report;
    int flags = 0;
    ASSERT_TRUE(Load(text, report, flags));
    std::u16string whole(bytes.size(), u'\0');
    whole.resize(plat::WidenUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 whole.data()));
    EXPECT_EQ(text, whole);
  }
}

TEST_F(LoadFileTest, MissingFileFails) {
  std::u16string text = u"old", report;
  int flags = 0x8 | 0x1;
  EXPECT_FALSE(CXmlDocument::LoadFile(u"/no/such/folder/file.xml", text, &report, &flags));
  EXPECT_EQ(text, u"");
  EXPECT_EQ(flags, 0x9);  // untouched
  EXPECT_EQ(report.rfind(u"<file_error msg=\"", 0), 0u)
      << std::string(report.begin(), report.end());
  // The file or its folder is not found (Windows names the folder).
  EXPECT_TRUE(report.find(u" n=\"2\"/>") != std::u16string::npos ||
              report.find(u" n=\"3\"/>") != std::u16string::npos);
  // Optional outputs may be left out.
  EXPECT_FALSE(CXmlDocument::LoadFile(u"/no/such/folder/file.xml", text));
}

TEST(SniffEncodingName, NamesAtTheStartOfADocument) {
  const struct {
    std::u16string text;
    std::u16string name;
  } cases[] = {
      {u"<?xml version='1.0' encoding='Big5'?><a/>", u"Big5"},
      {u"<?XML ENCODING=\"x&amp;y\"?>", u"x&amp;y"},  // raw, no entity decoding
      {u"<?xml version='1.0'?><html><meta http-equiv='Content-Type' content='charset=gbk'>", u""},
      {u"<!-- c --><?xml encoding='gbk'?>", u""},  // a declaration only counts at offset 0
      {u"<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" "
       u"content=\"text/html;charset=utf-8\"></head>",
       u"utf-8"},
      {u"<html><meta name='x'><META HTTP-EQUIV='CONTENT-TYPE' CONTENT='text/html; CHARSET = "
       u"euc-kr'>",
       u"euc-kr"},
      {u"<html><meta http-equiv='Content-Type'>", u""},  // no content
      {u"<html><meta http-equiv='Content-Type' content='text/html'><meta http-equiv='Content-Type' "
       u"content='charset=gbk'>",
       u""},
      {u"<html></head><meta http-equiv='Content-Type' content='charset=gbk'>", u""},
      {u"<body><meta http-equiv='Content-Type' content='charset=gbk'>", u""},
      {u"<html>< meta http-equiv='Content-Type' content='charset=gbk'>", u""},  // syntax error
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(SniffEncodingName(c.text.data(), c.text.size()), c.name);
  }
}

}  // namespace

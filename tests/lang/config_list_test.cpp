// The platform configuration list: what Load keeps from a file, and Lookup's matching.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lang/PlatformConfigList.h"
#include "platform/test_paths.h"

namespace {

// One list object lives through each test, so several loads in a row show what a later load does
// to the records of an earlier one.
class ConfigListTest : public ::testing::Test {
 protected:
  // Writes `bytes` to a scratch file and loads it into the list.
  bool LoadBytes(const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // LoadFrom reads them. Binary mode keeps them exactly as given, which the encoding tests need.
    std::ofstream(m_file, std::ios::binary) << bytes;
    return m_list.LoadFrom(testpaths::Widen(m_file.string()).c_str());
  }
  void TearDown() override { std::filesystem::remove(m_file); }

  // "type/langid/module/symbol=val" for every record, in order.
  std::u16string Records() const {
    std::u16string out;
    for (size_t i = 0; i < m_list.Size(); ++i) {
      const _tagOrbConfig& r = m_list.At(i);
      const std::string numbers =
          "/" + std::to_string(r.langid) + "/" + std::to_string(r.module) + "/";
      out +=
          r.type + std::u16string(numbers.begin(), numbers.end()) + r.symbol + u"=" + r.val + u";";
    }
    return out;
  }

  // Tests of one iteration share this name; each TearDown removes the file before the next test
  // writes its own.
  std::filesystem::path m_file =
      std::filesystem::temp_directory_path() /
      ("kf_config_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ".xml");
  CPlatformConfigList m_list;
};

TEST_F(ConfigListTest, RecordsOfAFile) {
  // Type and symbol carry forward until replaced, while langid belongs to its own item: the last
  // item of the second such case has no type and becomes font/3/0/c=3. A missing langid or module
  // counts as 0. In the atoi case, " -12x" skips the blank and stops at the x, giving -12.
  const struct {
    const char* name;
    std::string xml;
    std::u16string records;
  } cases[] = {
      {"plain",
       "<config><item type='url' langid='1' module='3' skin='2'>"
       "<i symbol='104' val='http://x' path='p'/><i symbol='105' val='http://y'/></item></config>",
       u"url/1/3/104=http://x;url/1/3/105=http://y;"},
      {"an i without symbol before any symbol is not kept, after one it takes that symbol",
       "<config><item type='url'><i val='a'/><i symbol='s' val='b'/><i val='c'/></item></config>",
       u"url/0/0/s=b;url/0/0/s=c;"},
      {"an item without type first gives nothing, later it takes the type before it",
       "<config><item langid='1'><i symbol='a' val='1'/></item>"
       "<item type='font' langid='2'><i symbol='b' val='2'/></item>"
       "<item langid='3'><i symbol='c' val='3'/></item></config>",
       u"font/2/0/b=2;font/3/0/c=3;"},
      {"numbers as atoi reads them",
       "<config><item type='t' langid=' -12x' module='+7' skin='q'><i symbol='s' "
       "val='v'/></item></config>",
       u"t/-12/7/s=v;"},
      {"only direct children count",
       "<config><x><item type='t'><i symbol='s' val='v'/></item></x>"
       "<item type='u'><x><i symbol='s' val='v'/></x></item></config>",
       u""},
      {"entities are decoded",
       "<config><item type='url'><i symbol='a' val='http://h/?a=1&amp;b=2'/></item></config>",
       u"url/0/0/a=http://h/?a=1&b=2;"},
      {"a root other than config empties the list", "<other/>", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one list, so each expected text also shows that a load replaces the old
    // records instead of adding to them. A well-formed file with the wrong root still counts as
    // loaded.
    EXPECT_TRUE(LoadBytes(c.xml));
    EXPECT_EQ(Records(), c.records);
  }
}

TEST_F(ConfigListTest, FilesThatAreNotWellFormedKeepTheList) {
  // One known record, so that a failing load which clears or alters the list is noticed.
  ASSERT_TRUE(LoadBytes("<config><item type='url'><i symbol='a' val='1'/></item></config>"));
  // Two roots, a tag closed in the wrong order, an empty file and a tag cut short.
  for (const char* bad : {"<config/><config/>", "<config><item></config>", "", "<config"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(LoadBytes(bad));
    EXPECT_EQ(Records(), u"url/0/0/a=1;");
  }
  EXPECT_FALSE(m_list.LoadFrom(u"/no/such/folder/VelaConfig.xml"));
  EXPECT_EQ(m_list.Size(), 1u);
}

TEST_F(ConfigListTest, FilesInOtherEncodings) {
  // GBK with a declaration, and UTF-16 with its byte-order mark.
  ASSERT_TRUE(
      LoadBytes("<?xml version='1.0' encoding='gb2312'?><config><item type='font' langid='1'>"
                "<i symbol='songti' val='\xCB\xCE\xCC\xE5'/></item></config>"));
  EXPECT_EQ(Records(), u"font/1/0/songti=宋体;");
  // The leading U+FEFF becomes the byte-order mark. The code units are written in the machine's
  // own byte order, and the mark tells the reader which one that is.
  std::u16string text =
      u"\uFEFF<config><item type='font'><i symbol='heiti' val='黑体'/></item></config>";
  ASSERT_TRUE(LoadBytes(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2)));
  EXPECT_EQ(Records(), u"font/0/0/heiti=黑体;");
}

TEST_F(ConfigListTest, Lookup) {
  // Longer than the 260 characters of the output buffers below, for the cut at the end of the
  // test.
  const std::string longVal(300, 'v');
  ASSERT_TRUE(LoadBytes(
      "<config>"
      "<item type='url' langid='1' module='3'><i symbol='104' val='first'/>"
      "<i symbol='104' val='second'/><i symbol='Key' val='mixed'/></item>"
      "<item type='url' langid='2' module='3'><i symbol='104' val='other language'/></item>"
      "<item type='font' langid='1' module='0'><i symbol='long' val='" +
      longVal + "'/></item></config>"));
  // A symbol must match in full: "10" does not find "104".
  const struct {
    const char16_t* type;
    const char16_t* symbol;
    int langid;
    int module;
    const char16_t* val;  // null: no match
  } cases[] = {
      {u"url", u"104", 1, 3, u"first"},  // the earlier record wins
      {u"URL", u"104", 1, 3, u"first"},  // type and symbol ignore ASCII case
      {u"url", u"key", 1, 3, u"mixed"}, {u"url", u"104", 2, 3, u"other language"},
      {u"url", u"104", 1, 0, nullptr},  // langid and module must match exactly
      {u"url", u"104", 0, 3, nullptr},  {u"font", u"104", 1, 3, nullptr},
      {u"url", u"10", 1, 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.symbol, c.symbol + std::char_traits<char16_t>::length(c.symbol)));
    // Preset text shows that a miss leaves the caller's buffer alone.
    char16_t out[260] = u"untouched";
    EXPECT_EQ(m_list.Lookup(c.type, c.symbol, c.langid, c.module, out), c.val != nullptr);
    EXPECT_EQ(std::u16string(out), c.val ? c.val : u"untouched");
  }
  char16_t out[260];
  ASSERT_TRUE(m_list.Lookup(u"font", u"long", 1, 0, out));
  // A value too long for the buffer is still reported as found, cut to 259 characters so that the
  // terminator fits.
  EXPECT_EQ(std::u16string(out), std::u16string(259, u'v'));
}

}  // namespace

// Key configuration files as an attacker or an unlucky user leaves them: the load never
// crashes, hangs or reads a different file, and always ends with the defaults and a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/KeyConfigFile.h"
#include "config/test_configs.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<size_t>(times));
  while (times-- > 0) out += text;
  return out;
}

class HostileKeyFile : public ::testing::Test {
 protected:
  // A file the module wrote, with `markup` placed after LastSaveTime and its declaration's
  // encoding replaced by `encoding`.
  std::string Saved(const std::string& markup, const std::string& encoding = "gb2312") {
    CKeyConfig config = FullConfig();
    EXPECT_TRUE(SaveKeyFile(config, SystemName(file_).c_str(), 1300000000));
    std::string text = TempFolder::Read(file_);
    text.replace(text.find("gb2312"), 6, encoding);
    const std::string stamp = "</LastSaveTime>";
    return text.insert(text.find(stamp) + stamp.size(), markup);
  }
  // Loads `path` into a full configuration: true when it loaded; else the defaults must be in
  // place and `report` must say why.
  bool Load(const std::string& path, KeyFileReport& report) {
    CKeyConfig loaded = FullConfig();
    const bool ok = LoadKeyFile(loaded, SystemName(path).c_str(), u"", &report);
    CKeyConfig expected = FullConfig();
    expected.m_nLastSaveTime = 1300000000;
    EXPECT_TRUE(loaded.EqualSettings(ok ? expected : CKeyConfig()));
    EXPECT_EQ(report.fault.empty(), ok);
    return ok;
  }

  TempFolder folder_;
  std::string file_ = folder_.File("keys.xml");
};

// TinyXML recursed once per level and overflowed the stack (the host crashed at every start);
// the nesting walk refuses such files before the parser sees them. The walk follows the parser
// where it does not see an end tag that is there: a UTF-8 lead byte swallows the "<" after it,
// and a character reference runs to the next ';'.
TEST_F(HostileKeyFile, DeepNestingLoadsAsTheDefaults) {
  const int deep = 100000;
  const struct {
    const char* name;
    std::string text;
    bool loads;
  } cases[] = {
      {"100000 levels", Saved(Repeat("<a>", deep) + Repeat("</a>", deep)), false},
      {"100000 unended levels", Saved(Repeat("<a x='>'>", deep)), false},
      // With KeyInfo around them: 64 levels in all, which no key file comes near, and 65.
      {"64 levels", Saved(Repeat("<a>", 63) + Repeat("</a>", 63)), true},
      {"65 levels", Saved(Repeat("<a>", 64) + Repeat("</a>", 64)), false},
      {"end tags that UTF-8 swallows", Saved(Repeat("<a>\xF0</a>", 200), "UTF-8"), false},
      {"the same bytes in gb2312 are end tags", Saved(Repeat("<a>\xF0</a>", 200)), true},
      {"end tags inside a character reference", Saved(Repeat("<a>&#x</a>x1;", 200)), false},
      {"end tags inside a comment", Saved(Repeat("<a><!--</a>-->", 200)), false},
      {"end tags inside attribute values", Saved(Repeat("<a x=\"</a>\">", 200)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder::Write(file_, c.text);
    KeyFileReport report;
    EXPECT_EQ(Load(file_, report), c.loads) << report.fault;
    if (!c.loads && report.fault.find("deeper") == std::string::npos)
      ADD_FAILURE() << "not refused for its depth: " << report.fault;
  }
}

// Shapes that cost TinyXML or the load time growing with the square of the file (seconds to
// minutes for a file under the size limit, on the host's thread): many attributes on one
// element are refused before TinyXML reads them, as deep nesting is; thousands of keys that wait
// for the scheme's own chat-key set leave the report of refused keys in one pass.
TEST_F(HostileKeyFile, ShapesThatCostTheSquareOfTheirSize) {
  const auto attributes = [](int count) {
    std::string text = "<a";
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"1\"";
    return text + "/>";
  };
  const struct {
    const char* name;
    std::string text;
    bool loads;
  } cases[] = {
      {"64 attributes", Saved(attributes(64)), true},
      {"65 attributes", Saved(attributes(65)), false},
      {"200000 attributes on one element", Saved(attributes(200000)), false},
      {"attributes of a start tag left open",
       Saved(attributes(200000).substr(0, attributes(200000).size() - 2)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder::Write(file_, c.text);
    KeyFileReport report;
    EXPECT_EQ(Load(file_, report), c.loads) << report.fault;
    if (!c.loads && report.fault.find("more than 64 attributes") == std::string::npos)
      ADD_FAILURE() << "not refused for its attributes: " << report.fault;
  }

  // Scheme 2 holds the Alt+1..8 chat keys: 100000 hero keys Alt+F1 wait for that set (it is
  // read after them); then those of slot 1 are taken, each leaving the report from among those
  // of slot 2, which stay refused (the report was shifted once for each key taken).
  const int pairs = 50000;
  std::string text = Saved("");
  const size_t scheme2 = text.find("<KeyInfo_2>");
  ASSERT_NE(scheme2, std::string::npos);
  text.insert(text.find("</HeroSkillKey>", scheme2),
              Repeat("<Key id=\"1\">28676</Key><Key id=\"2\">28676</Key>", pairs));
  TempFolder::Write(file_, text);
  CKeyConfig loaded;
  KeyFileReport report;
  ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u"", &report)) << report.fault;
  KeyValue key = KEY_NONE;
  loaded.GetHeroSkillKey(2, 1, key);
  EXPECT_EQ(key, MakeKey(0x70, KEYMOD_ALT));
  ASSERT_EQ(report.refused.size(), static_cast<size_t>(pairs));
  for (const RefusedKey& refused : report.refused)
    if (refused.slot != 2 || refused.conflict.use != KeyUse::HeroSkill)
      return ADD_FAILURE() << "refused: slot " << refused.slot;
}

// Files that are not key files: the defaults, and a reason that names what they are.
TEST_F(HostileKeyFile, NotAKeyFile) {
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"UTF-16 with a mark", "\xFF\xFE<\0K\0", "UTF-16"},
      {"UTF-16 without a mark", std::string("<\0K\0e\0y\0", 8), "UTF-16"},
      {"binary",
       std::string("\x7F"
                   "ELF\0\0\1",
                   7),
       "0 byte at byte 4"},
      {"empty", "", "empty"},
      {"larger than any key file", Saved(std::string(5 << 20, ' ')), "bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder::Write(file_, c.bytes);
    KeyFileReport report;
    EXPECT_FALSE(Load(file_, report));
    EXPECT_TRUE(report.opened);
    EXPECT_NE(report.fault.find(c.fault), std::string::npos) << report.fault;
  }
}

// Only regular files are opened, and opening never waits: a folder ran TinyXML out of memory
// and a FIFO blocked the loading thread forever.
TEST_F(HostileKeyFile, OnlyRegularFilesAreOpened) {
  std::filesystem::create_directory(std::filesystem::u8path(folder_.File("folder.xml")));
  struct Case {
    std::string path;
    const char* fault;
  };
  std::vector<Case> cases = {{folder_.File("folder.xml"), "folder"},
                             {folder_.File("missing.xml"), "no such file"},
                             {folder_.File("none/keys.xml"), "no such folder"}};
#ifdef _WIN32
  cases.push_back({"NUL", "not a regular file"});
#else
  ASSERT_EQ(mkfifo(folder_.File("fifo.xml").c_str(), 0600), 0);
  cases.push_back({folder_.File("fifo.xml"), "not a regular file"});
  cases.push_back({"/dev/zero", "not a regular file"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    KeyFileReport report;
    EXPECT_FALSE(Load(c.path, report));
    EXPECT_FALSE(report.opened);
    EXPECT_NE(report.fault.find(c.fault), std::string::npos) << report.fault;
  }
}

}  // namespace

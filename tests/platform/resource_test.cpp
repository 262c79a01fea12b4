// The resource library as the code sees it: strings and dialog templates read back from the
// compiled library (the .res file on Linux, the resource DLL on Windows) must say what the .rc
// source says.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "platform/test_paths.h"
#include "resource.h"

namespace {

// One call is enough, because a UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair
// needs four for its two units. The string is then shrunk to the length really written.
std::string Utf8(const std::u16string& s) {
  std::string out(s.size() * 3, '\0');
  const int n =
      plat::WideCharToMultiByte(plat::kCodePageUtf8, 0, s.data(), static_cast<int>(s.size()),
                                out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Binary mode keeps line ends as stored. A file that cannot be opened gives an empty text and no
// error here, so it shows up only in what the callers find missing.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads the library on the first call and hands the same handle to every later caller; it is not
// freed here. A failed load is kept as well, so the null stays for the rest of the run.
plat::ModuleHandle ResourceLibrary() {
  static plat::ModuleHandle module =
      plat::LoadLibraryW(testpaths::BuildPath("lang/KeyforgeHelperRC.dll").c_str());
  return module;
}

class ResourceLibraryTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies can use lib() without
  // checking it for null.
  void SetUp() override { ASSERT_NE(ResourceLibrary(), nullptr) << "resource library not built"; }
  plat::ModuleHandle lib() const { return ResourceLibrary(); }
};

TEST_F(ResourceLibraryTest, StringsHaveTheirChineseTexts) {
  const struct {
    unsigned id;
    const char16_t* text;
  } rows[] = {
      {IDS_PAGE_BASIC, u"基本设置"},
      {IDS_PAGE_ADVANCED, u"高级设置"},
      {IDS_SCHEME_1, u"第一套方案"},
      {IDS_SCHEME_3, u"第三套方案"},
      {IDS_RECOMMEND_CONFIRM, u"您确定要使用系统推荐的热键设置？"},
      {IDS_CHAT_PREFIX, u"喊话%d："},
      {IDS_COMBO_IN_USE, u"该组合快捷键已被使用，请选择其它组合快捷键或先取消相关快捷键设置!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(plat::LoadResourceString(lib(), row.id), row.text);
  }
}

TEST_F(ResourceLibraryTest, LoadStringCutsToTheBufferAndClearsOnMissingIds) {
  char16_t buf[8];
  // The result counts characters without the NUL: five here, all of which fit into 8.
  EXPECT_EQ(plat::LoadStringW(lib(), IDS_SCHEME_1, buf, 8), 5);
  EXPECT_EQ(std::u16string(buf), u"第一套方案");
  // The buffer size includes the NUL, so 3 leaves two characters.
  EXPECT_EQ(plat::LoadStringW(lib(), IDS_SCHEME_1, buf, 3), 2);
  EXPECT_EQ(std::u16string(buf), u"第一");
  // With room for the NUL alone the result is 0, the same as for a missing id, and the buffer
  // holds an empty string.
  EXPECT_EQ(plat::LoadStringW(lib(), IDS_SCHEME_1, buf, 1), 0);
  EXPECT_EQ(buf[0], 0);
  // 107 shares a block with 104 but is not defined; 4000 is in no block at all.
  for (unsigned missing : {107u, 140u, 4000u}) {
    SCOPED_TRACE(missing);
    // Put a character back before each call, so that an empty buffer afterwards proves the call
    // cleared it.
    buf[0] = u'x';
    EXPECT_EQ(plat::LoadStringW(lib(), missing, buf, 8), 0);
    EXPECT_EQ(buf[0], 0);
  }
  EXPECT_EQ(plat::LoadStringW(nullptr, IDS_SCHEME_1, buf, 8), 0);
}

TEST_F(ResourceLibraryTest, IsAResourceModuleWithItsPathAndNoExports) {
  // Loading the same path again must give the handle already held, not a second module.
  EXPECT_EQ(plat::LoadLibraryW(testpaths::BuildPath("lang/KeyforgeHelperRC.dll").c_str()), lib());
  const std::u16string path = plat::GetModulePath(lib());
  const std::u16string suffix = u"\\lang\\KeyforgeHelperRC.dll";
  // Must come before substr: with a shorter path the unsigned difference would wrap round to a
  // huge offset.
  ASSERT_GT(path.size(), suffix.size());
  EXPECT_EQ(path.substr(path.size() - suffix.size()), suffix);
  EXPECT_EQ(plat::GetProcAddress(lib(), "GetKeyforgeHelperPtr"), nullptr);
  EXPECT_EQ(plat::LoadLibraryW(testpaths::BuildPath("lang/NoSuchLibrary.dll").c_str()), nullptr);
}

TEST_F(ResourceLibraryTest, CurrentResourceHandleFeedsAfxLoadString) {
  // The current resource handle outlives this test, so it is put back at the end. The EXPECT
  // checks in between do not leave the function, so the last line is reached even when one fails.
  const plat::ModuleHandle saved = plat::GetCurrentResourceHandle();
  plat::SetCurrentResourceHandle(lib());
  char16_t buf[16];
  EXPECT_EQ(plat::AfxLoadString(IDS_PAGE_ADVANCED, buf, 16), 4);
  EXPECT_EQ(std::u16string(buf), u"高级设置");
  // With no current module the same id must yield 0, which shows that the text above came from the
  // library just set.
  plat::SetCurrentResourceHandle(nullptr);
  EXPECT_EQ(plat::AfxLoadString(IDS_PAGE_ADVANCED, buf, 16), 0);
  plat::SetCurrentResourceHandle(saved);
}

TEST_F(ResourceLibraryTest, MainDialogTemplateHasItsFrameAndControls) {
  plat::DialogTemplate dlg;
  ASSERT_TRUE(plat::LoadDialogTemplate(lib(), IDD_KEYFORGE_HELPER, dlg));
  EXPECT_TRUE(dlg.extended);
  // WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS
  EXPECT_EQ(dlg.style,
            0x80000000u | 0x00C00000u | 0x00080000u | 0x00020000u | 0x80u | 0x40u | 0x08u);
  EXPECT_EQ(dlg.cx, 390);
  EXPECT_EQ(dlg.cy, 278);
  EXPECT_EQ(dlg.caption, u"Vela平台魔兽改键设置");
  EXPECT_TRUE(dlg.hasFont);
  EXPECT_EQ(dlg.pointSize, 8);
  EXPECT_EQ(dlg.faceName, u"MS Shell Dlg");
  ASSERT_EQ(dlg.items.size(), 7u);
  const plat::DialogItem* combo = dlg.FindItem(IDC_SCHEME_COMBO);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->className, u"ComboBox");
  EXPECT_EQ(combo->style & 0x3u, 0x3u);  // CBS_DROPDOWNLIST
  const plat::DialogItem* ok = dlg.FindItem(1);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text, u"确定");
  // The low four bits hold the button type, where 0 is a push button and 1 the default push
  // button.
  EXPECT_EQ(ok->style & 0xFu, 0u);  // a plain push button, not the default one
  EXPECT_EQ(dlg.FindItem(IDC_LINK_RESTORE)->className, u"Static");
}

TEST_F(ResourceLibraryTest, EveryTemplateParsesAndCutTemplatesAreRefused) {
  for (unsigned id :
       {IDD_SETTING_BASIC, IDD_SETTING_ADVANCED, IDD_PROMPT_RESET, IDD_KEYFORGE_HELPER}) {
    SCOPED_TRACE(id);
    const plat::ResourceBytes bytes = plat::FindDialogTemplate(lib(), id);
    ASSERT_TRUE(bytes);
    plat::DialogTemplate dlg;
    EXPECT_TRUE(plat::ParseDialogTemplate(bytes.data, bytes.size, dlg));
    EXPECT_FALSE(dlg.items.empty());
    // Every cut through the last control's text or before must be noticed.
    const size_t lastItemText = bytes.size - 2 - 2 * (dlg.items.back().text.size() + 1);
    // Behind the last text come its NUL and a two-byte creation data size, so lastItemText is the
    // offset where that text starts. For a two-letter text that is 2 + 2 * 3 = 8 bytes before the
    // end. A step of 3 makes cuts fall on odd and even offsets alike.
    for (size_t cut = 0; cut < lastItemText; cut += 3) {
      plat::DialogTemplate partial;
      ASSERT_FALSE(plat::ParseDialogTemplate(bytes.data, cut, partial)) << "cut at " << cut;
    }
  }
  // No dialog has this id, so the lookup result must test as false.
  EXPECT_FALSE(plat::FindDialogTemplate(lib(), 131));
}

// A short-form template (DLGTEMPLATE) as older resource compilers write it: class atoms, a
// 16-bit control id and creation data.
TEST(DialogTemplateParser, ReadsTheShortForm) {
  std::vector<uint8_t> t;
  // Templates are little-endian: each word is stored low byte first, and each dword below low word
  // first.
  auto word = [&](uint16_t w) {
    t.push_back(static_cast<uint8_t>(w));
    t.push_back(static_cast<uint8_t>(w >> 8));
  };
  auto dword = [&](uint32_t d) {
    word(static_cast<uint16_t>(d));
    word(static_cast<uint16_t>(d >> 16));
  };
  auto text = [&](const std::u16string& s) {
    for (char16_t c : s) word(c);
    word(0);
  };
  dword(0x80C80040);  // WS_POPUP | WS_CAPTION | DS_SETFONT ...
  // The extended style, followed by the number of controls. That number must match the two passes
  // of the loop below.
  dword(0);
  word(2);
  // Position and size of the dialog: x, y, cx, cy.
  for (uint16_t v : {1, 2, 100, 50}) word(v);
  word(0);                 // no menu
  word(0xFFFF), word(42);  // class by ordinal
  text(u"标题");
  // Point size and face name are present only because the style above contains DS_SETFONT, 0x40.
  word(9);
  text(u"Tahoma");
  // Each control must start on a 4-byte boundary counted from the start of the template, hence the
  // zero padding before its style.
  for (int i = 0; i < 2; ++i) {
    while (t.size() % 4) t.push_back(0);
    dword(0x50010000);
    dword(0);
    for (uint16_t v : {7, 8, 30, 10}) word(v);
    // The short form has 16-bit ids. 0xFFFF must be read back as -1, the value of IDC_STATIC,
    // while 1001 stays as it is.
    word(i == 0 ? 0xFFFF : 1001);
    // 0xFFFF announces a class given by number instead of by name: 0x0082 is Static and 0x0080 is
    // Button.
    word(0xFFFF), word(i == 0 ? 0x0082 : 0x0080);
    text(i == 0 ? u"标签" : u"OK");
    // The size of the creation data in bytes. The second control has two, and 0xBEEF is stored low
    // byte first, so the parser returns EF BE.
    word(i == 0 ? 0 : 2);
    if (i == 1) word(0xBEEF);
  }
  plat::DialogTemplate dlg;
  ASSERT_TRUE(plat::ParseDialogTemplate(t.data(), t.size(), dlg));
  EXPECT_FALSE(dlg.extended);
  // A class given by ordinal is reported as a number sign and the decimal value.
  EXPECT_EQ(dlg.className, u"#42");
  EXPECT_EQ(dlg.caption, u"标题");
  EXPECT_EQ(dlg.faceName, u"Tahoma");
  EXPECT_EQ(dlg.pointSize, 9);
  ASSERT_EQ(dlg.items.size(), 2u);
  EXPECT_EQ(dlg.items[0].id, -1);
  EXPECT_EQ(dlg.items[0].className, u"Static");
  EXPECT_EQ(dlg.items[0].text, u"标签");
  EXPECT_EQ(dlg.items[1].id, 1001);
  EXPECT_EQ(dlg.items[1].className, u"Button");
  EXPECT_EQ(dlg.items[1].creationData, (std::vector<uint8_t>{0xEF, 0xBE}));
  // Dropping one byte leaves the second control with one byte of creation data where its size says
  // two, so the parser must refuse the template.
  t.pop_back();
  EXPECT_FALSE(plat::ParseDialogTemplate(t.data(), t.size(), dlg));
}

// The .rc source, read independently of the resource compiler: #define values of resource.h and
// the CONTROL lines of one dialog.
struct SourceControl {
  int id;
  std::string className;
  std::string text;
  int x, y, cx, cy;
};

// Starts with three ids every dialog may use and adds the decimal defines of resource.h. Defines
// with no value, or with one that is not plain digits, do not match the pattern and are skipped.
std::map<std::string, int> ReadDefines() {
  std::map<std::string, int> defines{{"IDC_STATIC", -1}, {"IDOK", 1}, {"IDCANCEL", 2}};
  std::istringstream in(ReadText(testpaths::SourcePath("resources/resource.h")));
  const std::regex define(R"(^#define\s+(\w+)\s+(\d+)\s*$)");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, m, define)) defines[m[1]] = std::stoi(m[2]);
  return defines;
}

// Collects the controls between the line that starts with the dialog's name and DIALOGEX and the
// next line that is exactly END, in source order. A control whose line the pattern does not match
// is left out and shows up as a differing count in the caller.
std::vector<SourceControl> ReadSourceControls(const std::string& dialogName) {
  const std::map<std::string, int> defines = ReadDefines();
  std::istringstream in(ReadText(testpaths::SourcePath("resources/KeyforgeHelper.rc")));
  // The groups are text, id name, class, x, y, cx and cy; the style between class and x is matched
  // but not captured. For example, CONTROL "A", IDOK, "Button", 0, 7, 8, 30, 10 gives id 1, class
  // Button, text A and the rectangle 7, 8, 30, 10.
  const std::regex control(
      R"re(^\s*CONTROL\s+"([^"]*)",\s*(\w+),\s*"(\w+)",[^,]*,\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*$)re");
  std::vector<SourceControl> controls;
  bool inDialog = false;
  std::smatch m;
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 can match only at the start of the line, so a mention of the name
    // elsewhere does not open the dialog.
    if (line.rfind(dialogName + " DIALOGEX", 0) == 0) inDialog = true;
    if (inDialog && line == "END") break;
    // The id name is looked up with at(), which throws for a name missing from the defines, so an
    // unknown id fails the test instead of becoming 0.
    if (inDialog && std::regex_match(line, m, control))
      controls.push_back({defines.at(m[2]), m[3], m[1], std::stoi(m[4]), std::stoi(m[5]),
                          std::stoi(m[6]), std::stoi(m[7])});
  }
  return controls;
}

TEST_F(ResourceLibraryTest, BasicPageControlsMatchTheSource) {
  const std::vector<SourceControl> source = ReadSourceControls("IDD_SETTING_BASIC");
  plat::DialogTemplate dlg;
  ASSERT_TRUE(plat::LoadDialogTemplate(lib(), IDD_SETTING_BASIC, dlg));
  ASSERT_EQ(dlg.items.size(), source.size());
  // 69 controls in all. The fixed sum guards the reader of the source too: if it found nothing, an
  // empty template would otherwise pass the comparison above.
  ASSERT_EQ(source.size(), 8u + 28 + 27 + 6);  // frames, key boxes, their labels, options
  // Controls are compared by position, so their order, which is also the tab order, has to agree
  // with the source.
  for (size_t i = 0; i < source.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "control " << i << " " << source[i].text);
    const plat::DialogItem& item = dlg.items[i];
    EXPECT_EQ(item.id, source[i].id);
    EXPECT_EQ(Utf8(item.className), source[i].className);
    EXPECT_EQ(Utf8(item.text), source[i].text);
    EXPECT_EQ(item.x, source[i].x);
    EXPECT_EQ(item.y, source[i].y);
    EXPECT_EQ(item.cx, source[i].cx);
    EXPECT_EQ(item.cy, source[i].cy);
  }
}

TEST_F(ResourceLibraryTest, BasicPageKeyBoxesAreBorderedCentredTabStops) {
  plat::DialogTemplate dlg;
  ASSERT_TRUE(plat::LoadDialogTemplate(lib(), IDD_SETTING_BASIC, dlg));
  // WS_CHILD | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS, hidden, no caption.
  EXPECT_EQ(dlg.style, 0x40000000u | 0x00080000u | 0x40u | 0x08u);
  EXPECT_TRUE(dlg.caption.empty());
  EXPECT_EQ(dlg.cx, 498);
  EXPECT_EQ(dlg.cy, 237);
  int boxes = 0;
  for (const plat::DialogItem& item : dlg.items) {
    if (item.className != u"Edit") continue;
    SCOPED_TRACE(item.id);
    ++boxes;
    // WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL
    EXPECT_EQ(item.style, 0x50000000u | 0x00800000u | 0x00010000u | 0x1u | 0x80u);
    EXPECT_TRUE(item.text.empty());
  }
  // The loop checks only the edit boxes it meets, so the count makes sure that none is missing.
  EXPECT_EQ(boxes, 28);
  const plat::DialogItem* skill1 = dlg.FindItem(IDC_HERO_SKILL_1);
  ASSERT_NE(skill1, nullptr);
  // Comparing vectors checks all four numbers at once and prints both lists on a failure.
  EXPECT_EQ((std::vector<int>{skill1->x, skill1->y, skill1->cx, skill1->cy}),
            (std::vector<int>{41, 59, 44, 12}));
}

}  // namespace

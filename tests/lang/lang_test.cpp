// The language service against the test translation library in its three folders (complete,
// incomplete, absent) and the module's resource library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lang/Lang.h"
#include "platform/locale.h"
#include "platform/resource.h"
#include "platform/test_paths.h"

namespace {

// What the resource library holds for ID 104. The test translation library has different texts for
// it, so a result tells which source it came from.
constexpr char16_t kSchemeOne[] = u"第一套方案";

// Loads the probe module of one case folder. The service looks for lang/Translate.dll below the
// folder of the module it is given, so the folder name picks the translation library a test runs
// against.
plat::ModuleHandle Probe(const std::string& folder) {
  return plat::LoadLibraryW(
      testpaths::BuildPath("tests/langcases/" + folder + "/LangProbe.dll").c_str());
}

plat::ModuleHandle ResourceLibrary() {
  // Loaded on first use and shared by all tests; the handle is not freed between them.
  static plat::ModuleHandle library =
      plat::LoadLibraryW(testpaths::BuildPath("lang/KeyforgeHelperRC.dll").c_str());
  return library;
}

// What the library of a folder was told by the service.
struct LibraryState {
  // The same values the test library holds after a reset, so a library without the state export
  // reads like one that was told nothing.
  int codePage = -1;
  int language = -1;
  int listCalls = 0;
  std::u16string listPath;
};

// Loading the same path again must give the instance the service uses, since the state read and
// reset below lives in that library's globals.
plat::ModuleHandle TranslateLibrary(const std::string& folder) {
  return plat::LoadLibraryW(
      testpaths::BuildPath("tests/langcases/" + folder + "/lang/Translate.dll").c_str());
}

LibraryState StateOf(const std::string& folder) {
  using StateFn = void (*)(int*, int*, int*, char16_t*, int);
  auto state = reinterpret_cast<StateFn>(
      plat::GetProcAddress(TranslateLibrary(folder), "TranslateTestState"));
  LibraryState out;
  if (!state) return out;
  char16_t path[1024];
  // The capacity includes the terminator: the library writes at most 1023 characters and a NUL.
  state(&out.codePage, &out.language, &out.listCalls, path, 1024);
  out.listPath = path;
  return out;
}

// The library's globals outlive each vLang object. Without a reset, the call count and code page
// seen by a test would depend on the tests run before it.
void ResetLibrary(const std::string& folder) {
  using ResetFn = void (*)();
  if (auto reset = reinterpret_cast<ResetFn>(
          plat::GetProcAddress(TranslateLibrary(folder), "TranslateTestReset")))
    reset();
}

// Wine keeps the thread's interface language whatever it is told; Windows and the headless
// layer take it.
bool ThreadLanguageCanChange() {
  // Picks a language that differs from the current one, as setting the same one again would prove
  // nothing, and puts the old one back afterwards.
  const plat::LangId before = plat::GetThreadUILanguage();
  const plat::LangId other =
      before == plat::kLangEnglishUs ? plat::kLangChineseTraditional : plat::kLangEnglishUs;
  plat::SetThreadUILanguage(other);
  const bool changed = plat::GetThreadUILanguage() == other;
  plat::SetThreadUILanguage(before);
  return changed;
}

// Gives each test reset libraries and US English as the thread language. m_bThreadLanguage
// switches off the thread language checks where setting it has no effect.
class LangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ResourceLibrary(), nullptr);
    ResetLibrary("translated");
    ResetLibrary("partial");
    plat::SetThreadUILanguage(plat::kLangEnglishUs);
    m_bThreadLanguage = ThreadLanguageCanChange();
  }
  bool m_bThreadLanguage = true;
  // Undoes the version 5.1 set by one test, even when that test is skipped or stops early.
  void TearDown() override { plat::SetOsVersionForTest(10, 0); }
};

TEST_F(LangTest, TranslatesThroughTheLibrary) {
  vLang lang(Probe("translated"));
  EXPECT_EQ(lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified), 1);
  // The module type adds the offset 250000, so the library is asked for 250104 and answers for
  // language 1.
  EXPECT_EQ(lang.GetString(104, kStringTranslated), u"方案一");
  // IDs the library does not translate come from the resource library.
  EXPECT_EQ(lang.GetString(106, kStringTranslated), u"第三套方案");
  const LibraryState state = StateOf("translated");
  EXPECT_EQ(state.listCalls, 1);
  EXPECT_EQ(state.listPath,
            testpaths::BuildPath("tests/langcases/translated/lang/LanguageList.xml"));
  EXPECT_EQ(state.codePage, 936);
  EXPECT_EQ(state.language, 1);
  if (m_bThreadLanguage) {
    EXPECT_EQ(plat::GetThreadUILanguage(), plat::kLangChineseSimplified);
  }
  // The loading step runs once; a second Init only hands over language and code page again.
  EXPECT_EQ(lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangEnglish), 1);
  EXPECT_EQ(StateOf("translated").listCalls, 1);
  // The library was handed language 0 by the second Init, so the same ID now gives the English
  // text.
  EXPECT_EQ(lang.GetString(104, kStringTranslated), u"Scheme 1");
}

TEST_F(LangTest, WithoutTheLibraryTextsComeFromTheResources) {
  vLang lang(Probe("untranslated"));
  // The result 0 reports the missing library only: the thread language is still set, and texts
  // still come from the resource library.
  EXPECT_EQ(lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified), 0);
  EXPECT_FALSE(lang.HasTranslationLibrary());
  EXPECT_EQ(lang.GetString(104, kStringTranslated), kSchemeOne);
  EXPECT_EQ(lang.GetString(104, 7), kSchemeOne);
  // An ID found in neither place gives an empty text.
  EXPECT_EQ(lang.GetString(9999, kStringTranslated), u"");
  if (m_bThreadLanguage) {
    EXPECT_EQ(plat::GetThreadUILanguage(), plat::kLangChineseSimplified);
  }
}

// A library without "LoadLanguageList": Init fails before storing anything, the handle stays
// and texts are asked for without the ID offset; the next Init tries the loading step again.
TEST_F(LangTest, IncompleteLibrary) {
  vLang lang(Probe("partial"));
  EXPECT_EQ(lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified), 0);
  EXPECT_TRUE(lang.HasTranslationLibrary());
  EXPECT_EQ(lang.IdOffset(), 0);
  // The service's language from before Init. The requested language, 1, was not stored.
  EXPECT_EQ(lang.Language(), 2);
  // The library is asked for plain 104. It was never told a language and then answers for language
  // 1.
  EXPECT_EQ(lang.GetString(104, kStringTranslated), u"没有偏移的方案一");
  // This library does export SetCodePage, so -1 shows that Init stopped before calling it.
  EXPECT_EQ(StateOf("partial").codePage, -1);
  EXPECT_EQ(lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified), 0);
  EXPECT_EQ(lang.Language(), 2);
}

TEST_F(LangTest, LanguagesAndModuleTypes) {
  // Module types 0 to 3 stand for fixed ID offsets, while 320000 is taken as the offset itself. An
  // unknown type makes Init return 0 and leaves the thread language alone even for a known
  // language.
  const struct {
    int moduleType;
    int language;
    int result;
    plat::LangId threadLanguage;
    int codePage;
    int idOffset;
  } cases[] = {
      {3, 0, 1, plat::kLangEnglishUs, 950, 250000},
      {3, 1, 1, plat::kLangChineseSimplified, 936, 250000},
      {3, 2, 1, plat::kLangChineseTraditional, 950, 250000},
      {0, 1, 1, plat::kLangChineseSimplified, 936, 0},
      {1, 1, 1, plat::kLangChineseSimplified, 936, 100000},
      {2, 1, 1, plat::kLangChineseSimplified, 936, 200000},
      {320000, 1, 1, plat::kLangChineseSimplified, 936, 320000},
      // Unknown languages leave the thread language and the code page alone.
      {3, 5, 0, plat::kLangEnglishUs, -1, 250000},
      // Unknown module types keep the previous ID offset (250000 from the first Init below).
      {4, 1, 0, plat::kLangEnglishUs, -1, 250000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moduleType << "/" << c.language);
    vLang lang(Probe("translated"));
    lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangEnglish);
    // The first Init has loaded the library and set the offset 250000. Clearing its other traces
    // here makes sure the checks see only what the second Init does.
    plat::SetThreadUILanguage(plat::kLangEnglishUs);
    ResetLibrary("translated");
    EXPECT_EQ(lang.Init(c.moduleType, ResourceLibrary(), c.language), c.result);
    if (m_bThreadLanguage) {
      EXPECT_EQ(plat::GetThreadUILanguage(), c.threadLanguage);
    }
    EXPECT_EQ(StateOf("translated").codePage, c.codePage);
    EXPECT_EQ(lang.IdOffset(), c.idOffset);
    // The language is stored even when Init returns 0, as for the unknown language 5.
    EXPECT_EQ(lang.Language(), c.language);
  }
}

// Before Windows Vista the thread locale is set instead of the interface language.
TEST_F(LangTest, OlderSystemsSetTheThreadLocale) {
  plat::SetOsVersionForTest(5, 1);
  plat::OsVersion version;
  if (!plat::GetVersionExW(version) || version.major >= 6)
    GTEST_SKIP() << "the system's own version answers here";
  vLang lang(Probe("untranslated"));
  lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseTraditional);
  EXPECT_EQ(plat::GetThreadLocale(), plat::kLangChineseTraditional);
  // Still the value from SetUp, so Init did not touch it.
  EXPECT_EQ(plat::GetThreadUILanguage(), plat::kLangEnglishUs);
}

TEST_F(LangTest, LongTranslations) {
  vLang lang(Probe("translated"));
  lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified);
  // IDs 900 to 902 have translations of 1023, 1024 and 1500 characters. GetString returns up to
  // 1024, so the middle one comes back whole and only the last is cut.
  EXPECT_EQ(lang.GetString(900, kStringTranslated), std::u16string(1023, u'x'));
  EXPECT_EQ(lang.GetString(901, kStringTranslated), std::u16string(1024, u'x'));
  EXPECT_EQ(lang.GetString(902, kStringTranslated), std::u16string(1024, u'x'));

  char16_t buffer[4];
  // The capacity counts the terminator: with 3, two of the three characters of the translation
  // fit, and 2 is returned.
  EXPECT_EQ(lang.GetStringToBuffer(104, buffer, 3), 2);
  EXPECT_EQ(std::u16string(buffer), u"方案");
  // Without a translation: the current resource handle, not the resource module.
  const plat::ModuleHandle previous = plat::GetCurrentResourceHandle();
  plat::SetCurrentResourceHandle(ResourceLibrary());
  EXPECT_EQ(lang.GetStringToBuffer(106, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"第三套");
  // Put back so that later tests do not find the resource library as the current handle.
  plat::SetCurrentResourceHandle(previous);
}

// Addresses and font faces come from the platform configuration list.
TEST_F(LangTest, AddressesAndFontsFromThePlatformList) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "kf_lang_test_VelaConfig.xml";
  std::ofstream(file)
      << "<config>"
         "<item type='url' langid='1' module='3'><i symbol='104' val='https://a/1'/></item>"
         "<item type='url' langid='0' module='3'><i symbol='105' val='https://a/0'/></item>"
         "<item type='font' langid='1' module='0'><i symbol='songti' val='NSimSun'/></item>"
         "</config>";
  vLang lang(Probe("untranslated"));
  lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified);
  // Before the list is loaded, the face passed as the second argument comes back.
  EXPECT_EQ(lang.GetFontFace(u"songti", u"宋体"), u"宋体");
  ASSERT_TRUE(lang.ConfigList().LoadFrom(testpaths::Widen(file.string()).c_str()));
  // The list keeps its records in memory, so the lookups below no longer need the file.
  std::filesystem::remove(file);
  EXPECT_EQ(lang.GetString(104, kStringAddress), u"https://a/1");
  EXPECT_EQ(lang.GetString(105, kStringAddress), u"第二套方案");  // other language
  // The list has an entry for 104, but it is used only when an address is asked for.
  EXPECT_EQ(lang.GetString(104, kStringTranslated), kSchemeOne);
  // The font record has module 0 while the service runs with offset 250000: faces are looked up
  // under module 0, addresses under module 3.
  EXPECT_EQ(lang.GetFontFace(u"songti", u"宋体"), u"NSimSun");
  EXPECT_EQ(lang.GetFontFace(u"heiti", u"黑体"), u"黑体");
}

// Traditional Chinese puts "_tw" before the extension, or at the end of a name without one, but
// only if such a file exists. Otherwise the plain path is returned, whether or not that file
// exists: there is no other.bmp here.
TEST_F(LangTest, LocalizedFilesForTraditionalChinese) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kf_lang_files";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "bg_tw.bmp") << "BM";
  std::ofstream(dir / "icon_tw") << "x";
  // The trailing slash is needed, as the expected paths are the folder text and the file name put
  // together directly.
  const std::u16string folder = testpaths::Widen(dir.string() + "/");
  vLang lang(Probe("untranslated"));
  lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseTraditional);
  EXPECT_EQ(lang.GetLocalizedFilePath(u"bg.bmp", folder.c_str()), folder + u"bg_tw.bmp");
  EXPECT_EQ(lang.GetLocalizedFilePath(u"other.bmp", folder.c_str()), folder + u"other.bmp");
  EXPECT_EQ(lang.GetLocalizedFilePath(u"icon", folder.c_str()), folder + u"icon_tw");
  EXPECT_EQ(lang.GetLocalizedFilePath(u"a.b.bmp", folder.c_str()), folder + u"a.b.bmp");
  // bg_tw.bmp is still there, so the plain name below is due to the language alone.
  lang.Init(kModuleTypeKeyforge, ResourceLibrary(), kLangChineseSimplified);
  EXPECT_EQ(lang.GetLocalizedFilePath(u"bg.bmp", folder.c_str()), folder + u"bg.bmp");
  EXPECT_EQ(lang.LoadLocalizedBitmap(u"missing.bmp", folder.c_str()), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace

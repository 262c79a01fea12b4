/*
 * Serves localised strings, font faces and files for the chosen language. Init comes first: it
 * loads the translation library once and records the language, module type and resource module
 * that later lookups use. Strings are sought in the library or the configuration list and, failing
 * that, in resources. The library's functions are looked up by name at each use, and a missing one
 * is skipped or reported as 0.
 */
#include "lang/Lang.h"

#include <cstdio>
#include <string>

#include "platform/bitmapfile.h"
#include "platform/locale.h"
#include "platform/resource.h"
#include "platform/widefile.h"

namespace {

// The translation library's exports, all cdecl (the caller removes the arguments).
using LoadLanguageListFn = void (*)(const char16_t* path);
using SetCodePageFn = void (*)(int codePage);
using SetLanguageFn = void (*)(int language);
using TranslateUtf16Fn = int (*)(int id, char16_t* buffer, int capacity);

// The capacity told to the library; the buffer has one unit more, so a result of 1024 units still
// leaves index 1024 for the zero.
constexpr int kTranslateCapacity = 1024;
// The library's output for every caller of the service; not locked (one UI thread).
char16_t g_translateBuffer[kTranslateCapacity + 1];

struct LanguageInfo {
  int language;
  plat::LangId langId;
  int codePage;  // passed to the library; English shares traditional Chinese's
};
constexpr LanguageInfo kLanguages[] = {
    {kLangEnglish, plat::kLangEnglishUs, 950},
    {kLangChineseSimplified, plat::kLangChineseSimplified, 936},
    {kLangChineseTraditional, plat::kLangChineseTraditional, 950},
};

struct ModuleTypeInfo {
  int moduleType;
  int idOffset;
};
// The offset is added to an id before the library sees it: id 5 of type 1 is asked for as 100005,
// while type 0 leaves ids unchanged.
constexpr ModuleTypeInfo kModuleTypes[] = {
    {0, 0}, {1, 100000}, {2, 200000}, {3, 250000}, {320000, 320000},
};

bool FileExists(const std::u16string& path) {
  std::FILE* file = plat::OpenFileForRead(path.c_str());
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

vLang::vLang(plat::ModuleHandle module) : m_hSelf(module) {}

void* vLang::Export(const char* name) const {
  return m_hTranslateDll ? plat::GetProcAddress(m_hTranslateDll, name) : nullptr;
}

// A missing translation library still counts as loaded, since strings can come from resources. A
// library without LoadLanguageList does not, and the next Init runs all of this again.
bool vLang::LoadOnce() {
  // The full path whatever its length: a cut path would load a library from the wrong folder.
  const std::u16string modulePath = plat::GetModulePath(m_hSelf ? m_hSelf : plat::ThisModule());
  const std::u16string folder = plat::FolderOf(modulePath);
  if (!folder.empty()) {
    m_strModuleFolder = folder.substr(0, folder.size() - 1);  // without its '\\'
    m_strLangFolder = m_strModuleFolder + u"\\lang";
    m_configList.Load();
    m_hTranslateDll = plat::LoadLibraryW((m_strLangFolder + u"\\Translate.dll").c_str());
    if (m_hTranslateDll) {
      auto loadList = reinterpret_cast<LoadLanguageListFn>(Export("LoadLanguageList"));
      if (!loadList) return false;
      loadList((m_strLangFolder + u"\\LanguageList.xml").c_str());
    }
  }
  m_bLoadDone = 1;
  return true;
}

int vLang::Init(int moduleType, plat::ModuleHandle resModule, int language) {
  if (!m_bLoadDone && !LoadOnce()) return 0;
  // Stored before the checks below, so an Init that fails one of them still leaves these three in
  // force for the resource fallback.
  m_nLanguage = language;
  m_nModuleType = moduleType;
  m_hResModule = resModule;

  const ModuleTypeInfo* type = nullptr;
  for (const ModuleTypeInfo& entry : kModuleTypes)
    if (entry.moduleType == moduleType) type = &entry;
  if (!type) return 0;
  m_nIdOffset = type->idOffset;

  const LanguageInfo* info = nullptr;
  for (const LanguageInfo& entry : kLanguages)
    if (entry.language == language) info = &entry;
  if (!info) return 0;

  if (auto setCodePage = reinterpret_cast<SetCodePageFn>(Export("SetCodePage")))
    setCodePage(info->codePage);
  plat::OsVersion version;
  if (plat::GetVersionExW(version) && version.major >= 6)
    plat::SetThreadUILanguage(info->langId);
  else
    plat::SetThreadLocale(info->langId);  // the language with the default sort order

  auto setLanguage = reinterpret_cast<SetLanguageFn>(Export("SetLanguage"));
  if (!setLanguage) return 0;
  setLanguage(language);
  return 1;
}

int vLang::Translate(int id) {
  auto translate = reinterpret_cast<TranslateUtf16Fn>(Export("TranslateUTF16"));
  if (!translate) return 0;
  const int n = translate(id + m_nIdOffset, g_translateBuffer, kTranslateCapacity);
  // An empty or failed translation gives 0, which callers take as the sign to fall back to
  // resources.
  if (n <= 0) return 0;
  const int length = n < kTranslateCapacity ? n : kTranslateCapacity;
  g_translateBuffer[length] = 0;
  return length;
}

std::u16string vLang::ResourceString(int id) {
  // Type 0 reads from whatever handle is current; other types switch to m_hResModule for the load
  // and then put the previous handle back, so the caller's source stays as it was.
  if (m_nModuleType == 0) return plat::LoadResourceString(plat::GetCurrentResourceHandle(), id);
  const plat::ModuleHandle previous = plat::GetCurrentResourceHandle();
  plat::SetCurrentResourceHandle(m_hResModule);
  std::u16string text = plat::LoadResourceString(m_hResModule, static_cast<unsigned>(id));
  plat::SetCurrentResourceHandle(previous);
  return text;
}

std::u16string vLang::GetString(int id, int kind) {
  if (kind == kStringTranslated) {
    // Copied out of the shared buffer at once, since the next Translate overwrites it.
    if (const int n = Translate(id)) return std::u16string(g_translateBuffer, n);
  } else if (kind == kStringAddress) {
    // The list is keyed by the id in decimal digits: 7 is looked up as "7".
    const std::string digits = std::to_string(id);
    const std::u16string symbol(digits.begin(), digits.end());
    char16_t value[260];
    if (m_configList.Lookup(u"url", symbol.c_str(), m_nLanguage, m_nModuleType, value))
      return value;
  }
  return ResourceString(id);
}

int vLang::GetStringToBuffer(int id, char16_t* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  if (int n = Translate(id)) {
    // One unit is kept for the zero: 10 translated units into a capacity of 8 give 7, and 7 is
    // returned.
    if (n > capacity - 1) n = capacity - 1;
    std::char_traits<char16_t>::copy(buffer, g_translateBuffer, static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
  }
  return plat::AfxLoadString(static_cast<unsigned>(id), buffer, capacity);
}

std::u16string vLang::GetFontFace(const char16_t* key, const char16_t* defaultFace) {
  char16_t face[260];
  // Module type 0 is passed whatever m_nModuleType holds, so the face does not depend on the
  // module type.
  if (m_configList.Lookup(u"font", key, m_nLanguage, 0, face)) return face;
  return defaultFace ? defaultFace : u"";
}

std::u16string vLang::GetLocalizedFilePath(const char16_t* fileName, const char16_t* folder) {
  const std::u16string name = fileName ? fileName : u"";
  const std::u16string base = folder ? folder : u"";
  if (m_nLanguage == kLangChineseTraditional) {
    const size_t dot = name.rfind(u'.');
    const std::u16string stem = dot == std::u16string::npos ? name : name.substr(0, dot);
    const std::u16string extension = dot == std::u16string::npos ? u"" : name.substr(dot);
    // With no folder, "logo.bmp" becomes "logo_tw.bmp", and a name without a dot gets "_tw" at its
    // end. The folder is joined as given, so it must bring its own trailing separator.
    const std::u16string variant = base + stem + u"_tw" + extension;
    if (FileExists(variant)) return variant;
  }
  return base + name;
}

void* vLang::LoadLocalizedBitmap(const char16_t* fileName, const char16_t* folder) {
  return plat::LoadBitmapFileW(GetLocalizedFilePath(fileName, folder).c_str());
}

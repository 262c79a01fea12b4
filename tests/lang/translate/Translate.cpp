// A stand-in for the platform's translation library, for tests of the language service. It
// translates a few string IDs once its language list has been loaded, and tells the tests what
// the service handed it. Built without KF_TRANSLATE_FULL it lacks "LoadLanguageList" and
// "SetLanguage", like an incomplete library.
#include <string>

#if defined(_WIN32)
#define TRANSLATE_EXPORT extern "C" __declspec(dllexport)
#else
#define TRANSLATE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

int g_codePage = -1;
int g_language = -1;
int g_listCalls = 0;
std::u16string g_listPath;

struct Translation {
  int id;  // as the service asks for it: the module's ID offset included
  int language;
  const char16_t* text;
};

constexpr Translation kTranslations[] = {
    {250104, 1, u"方案一"},
    {250104, 0, u"Scheme 1"},
    {250105, 1, u"方案二"},
    {104, 1, u"没有偏移的方案一"},  // asked for without an ID offset
};

// IDs whose translation is a run of 'x' of the given length.
constexpr int kLongId = 250900;
constexpr int kLongLengths[] = {1023, 1024, 1500};

int Copy(const std::u16string& text, char16_t* buffer, int capacity) {
  const int n = static_cast<int>(text.size()) < capacity ? static_cast<int>(text.size()) : capacity;
  text.copy(buffer, static_cast<size_t>(n));
  return n;
}

}  // namespace

#if defined(KF_TRANSLATE_FULL)
TRANSLATE_EXPORT void LoadLanguageList(const char16_t* path) {
  ++g_listCalls;
  g_listPath = path ? path : u"";
}

TRANSLATE_EXPORT void SetLanguage(int language) {
  g_language = language;
}
#endif

TRANSLATE_EXPORT void SetCodePage(int codePage) {
  g_codePage = codePage;
}

// Writes at most `capacity` characters, without a terminator; 0 when there is no translation.
TRANSLATE_EXPORT int TranslateUTF16(int id, char16_t* buffer, int capacity) {
#if defined(KF_TRANSLATE_FULL)
  if (g_listCalls == 0) return 0;  // nothing is known before the list is read
#endif
  if (!buffer || capacity <= 0) return 0;
  for (int i = 0; i < static_cast<int>(sizeof kLongLengths / sizeof kLongLengths[0]); ++i)
    if (id == kLongId + i) return Copy(std::u16string(kLongLengths[i], u'x'), buffer, capacity);
  const int language = g_language < 0 ? 1 : g_language;
  for (const Translation& t : kTranslations)
    if (t.id == id && t.language == language) return Copy(t.text, buffer, capacity);
  return 0;
}

// For the tests: what the service told the library so far.
TRANSLATE_EXPORT void TranslateTestState(int* codePage, int* language, int* listCalls,
                                         char16_t* listPath, int capacity) {
  *codePage = g_codePage;
  *language = g_language;
  *listCalls = g_listCalls;
  const int n = Copy(g_listPath, listPath, capacity - 1);
  listPath[n] = 0;
}

TRANSLATE_EXPORT void TranslateTestReset() {
  g_codePage = g_language = -1;
  g_listCalls = 0;
  g_listPath.clear();
}

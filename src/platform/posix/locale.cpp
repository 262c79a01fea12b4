// Thread language outside Windows: per-thread values, starting from the language of the
// process's locale settings.
#include "platform/locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace plat {
namespace {

struct LocaleName {
  const char* prefix;
  LangId language;
};

// The languages the module's texts exist in; anything else counts as US English.
constexpr LocaleName kLocaleNames[] = {
    {"zh_CN", kLangChineseSimplified},  {"zh_SG", kLangChineseSimplified},
    {"zh_TW", kLangChineseTraditional}, {"zh_HK", 0x0C04},
    {"en_US", kLangEnglishUs},
};

LangId ProcessLanguage() {
  const char* name = nullptr;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    name = std::getenv(var);
    if (name && *name) break;
  }
  if (name)
    for (const LocaleName& entry : kLocaleNames)
      if (std::strncmp(name, entry.prefix, std::strlen(entry.prefix)) == 0) return entry.language;
  return kLangEnglishUs;
}

// A LANGID is known when its primary language is one of the defined ones (1 to 0x3FF but not
// the neutral, invariant or custom codes).
bool IsKnownLanguage(LangId language) {
  const unsigned primary = language & 0x3FF;
  return primary != 0 && primary < 0x200;
}

thread_local LangId t_uiLanguage = 0;
thread_local Lcid t_locale = 0;
OsVersion g_osVersion{10, 0, 19045};

}  // namespace

bool GetVersionExW(OsVersion& version) {
  version = g_osVersion;
  return true;
}

void SetOsVersionForTest(unsigned major, unsigned minor) {
  g_osVersion.major = major;
  g_osVersion.minor = minor;
}

LangId GetThreadUILanguage() {
  return t_uiLanguage ? t_uiLanguage : ProcessLanguage();
}

LangId SetThreadUILanguage(LangId language) {
  if (language == 0) {
    t_uiLanguage = 0;
    return GetThreadUILanguage();
  }
  if (!IsKnownLanguage(language)) return 0;
  t_uiLanguage = language;
  return language;
}

Lcid GetThreadLocale() {
  return t_locale ? t_locale : ProcessLanguage();
}

bool SetThreadLocale(Lcid locale) {
  // The high bits carry the sort order; only the language part has to be known.
  if ((locale >> 20) != 0 || !IsKnownLanguage(static_cast<LangId>(locale & 0xFFFF))) return false;
  t_locale = locale;
  return true;
}

}  // namespace plat

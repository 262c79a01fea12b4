// The calling thread's interface language and locale, and the system's version.
#pragma once
#include <cstdint>

namespace plat {

using LangId = uint16_t;  // LANGID: primary language in the low 10 bits, sublanguage above
using Lcid = uint32_t;    // LCID: a LANGID with a sort order

constexpr LangId kLangChineseSimplified = 0x0804;
constexpr LangId kLangChineseTraditional = 0x0404;
constexpr LangId kLangEnglishUs = 0x0409;

// GetVersionExW, reduced to what callers look at.
struct OsVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned build = 0;
};
bool GetVersionExW(OsVersion& version);

// GetThreadUILanguage / SetThreadUILanguage: SetThreadUILanguage returns the language now in
// effect, 0 on failure (an id of 0 picks the system's own language).
LangId GetThreadUILanguage();
LangId SetThreadUILanguage(LangId language);

// GetThreadLocale / SetThreadLocale (false for a locale the system does not know).
Lcid GetThreadLocale();
bool SetThreadLocale(Lcid locale);

// Headless builds only: the system version that GetVersionExW reports, so tests can take both
// sides of a version check. A no-op where the real system answers.
void SetOsVersionForTest(unsigned major, unsigned minor);

}  // namespace plat

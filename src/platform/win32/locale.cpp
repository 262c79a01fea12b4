/*
 * Forwards to the Win32 calls of the same names; the leading :: keeps each wrapper from calling
 * itself.
 */
#include "platform/locale.h"

#include <windows.h>

namespace plat {

// Windows 8.1 and later report 6.2 to a program whose manifest does not declare support for them.
// On failure `version` is left untouched.
bool GetVersionExW(OsVersion& version) {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const BOOL ok = ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info));
#pragma GCC diagnostic pop
  if (!ok) return false;
  version.major = info.dwMajorVersion;
  version.minor = info.dwMinorVersion;
  version.build = info.dwBuildNumber;
  return true;
}

LangId GetThreadUILanguage() {
  return ::GetThreadUILanguage();
}

LangId SetThreadUILanguage(LangId language) {
  return ::SetThreadUILanguage(language);
}

Lcid GetThreadLocale() {
  return ::GetThreadLocale();
}

bool SetThreadLocale(Lcid locale) {
  return ::SetThreadLocale(locale) != FALSE;
}

void SetOsVersionForTest(unsigned, unsigned) {}

}  // namespace plat

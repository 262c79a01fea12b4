/*
 * Passes an INI lookup to Win32 with only pointer types changed; a null section or key stays null,
 * which makes the call list names instead of one value.
 */
#include "platform/profile.h"

#include <windows.h>

namespace plat {

unsigned GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                  const char16_t* defaultValue, char16_t* buf, unsigned size,
                                  const char16_t* fileName) {
  auto w = [](const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); };
  return ::GetPrivateProfileStringW(w(section), w(key), w(defaultValue),
                                    reinterpret_cast<wchar_t*>(buf), size, w(fileName));
}

}  // namespace plat

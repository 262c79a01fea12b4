/*
 * Fetches one profile value into a 32-unit stack buffer, terminator included, and hands the text
 * to ParseProfileColor.
 */
#include "platform/profile.h"
#include "ui/ProfileColor.h"

ColorRef GetProfileColor(const std::u16string& profilePath, const char16_t* key,
                         ColorRef fallback) {
  char16_t value[32] = {};
  plat::GetPrivateProfileStringW(u"ChangeHotKey", key, u"", value, 32, profilePath.c_str());
  return ParseProfileColor(value, fallback);
}

/*
 * Passes code page queries and conversions to the Win32 functions of the same names, with char16_t
 * buffers viewed as wchar_t, since both are 16 bits wide on Windows. The leading :: matters:
 * without it each wrapper would call itself.
 */
#include "platform/codepage.h"

#include <windows.h>

namespace plat {

unsigned GetACP() {
  return ::GetACP();
}

bool IsValidCodePage(unsigned codePage) {
  return ::IsValidCodePage(codePage) != 0;
}

int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* src, int srcLen,
                        char16_t* dst, int dstLen) {
  return ::MultiByteToWideChar(codePage, flags, src, srcLen, reinterpret_cast<wchar_t*>(dst),
                               dstLen);
}

int WideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* src, int srcLen,
                        char* dst, int dstLen, const char* defaultChar, bool* usedDefault) {
  // UTF-7 and UTF-8 take neither a default character nor the flag that reports its use.
  const bool utf = codePage == kCodePageUtf8 || codePage == kCodePageUtf7;
  // Stays FALSE for UTF-7 and UTF-8, where its address is not passed, so the caller's flag is
  // still written, as false.
  BOOL used = FALSE;
  const int n = ::WideCharToMultiByte(codePage, flags, reinterpret_cast<const wchar_t*>(src),
                                      srcLen, dst, dstLen, utf ? nullptr : defaultChar,
                                      utf || !usedDefault ? nullptr : &used);
  if (usedDefault) *usedDefault = used != FALSE;
  return n;
}

}  // namespace plat

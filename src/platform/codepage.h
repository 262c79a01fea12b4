// Code pages: the system multibyte code page and conversions between multibyte text and UTF-16.
// Same contract as the Win32 functions of the same names: a source length of -1 means
// "NUL-terminated, the NUL included"; a null destination (or a destination size of 0) asks for
// the size of the result; 0 is returned on failure (unknown code page, invalid input where the
// conversion must be exact, or a destination too small).
#pragma once
#include <optional>
#include <string>

namespace plat {

constexpr unsigned kCodePageAcp = 0;  // CP_ACP: the system code page
constexpr unsigned kCodePageUtf8 = 65001;
constexpr unsigned kCodePageUtf7 = 65000;

// The system's ANSI code page (Windows: GetACP; Linux: the code page of the locale's
// LC_CTYPE charset, 65001 for UTF-8 locales).
unsigned GetACP();

// flags: 0, or kMbErrInvalidChars to refuse invalid input instead of substituting.
constexpr unsigned kMbErrInvalidChars = 0x08;

int MultiByteToWideChar(unsigned codePage, unsigned flags, const char* src, int srcLen,
                        char16_t* dst, int dstLen);

// usedDefault, when not null, is set to true if any character had no exact equivalent in the
// target code page and was replaced (by defaultChar, or by the code page's own default).
int WideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* src, int srcLen,
                        char* dst, int dstLen, const char* defaultChar, bool* usedDefault);

// The whole NUL-terminated `text` converted: the size is asked for first, then the text is
// converted into a buffer of that size. Nothing when either call fails.
std::optional<std::u16string> MultiByteToWide(unsigned codePage, unsigned flags, const char* text);
std::optional<std::string> WideToMultiByte(unsigned codePage, const char16_t* text);

// True when the platform can convert to and from this code page at all.
bool IsValidCodePage(unsigned codePage);

}  // namespace plat

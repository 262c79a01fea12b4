// Link colours from the host's profile file (INI), section "ChangeHotKey". A value is written
// as RGB(r,g,b), as a hexadecimal COLORREF 0x00BBGGRR, or as a decimal number; case and blanks
// do not matter.
#pragma once
#include <cstdint>
#include <string>

using ColorRef = uint32_t;  // COLORREF: red in the lowest byte

constexpr ColorRef kRestoreLinkColor = 0x904E06;    // red 6, green 78, blue 144
constexpr ColorRef kRecommendLinkColor = 0x0000FF;  // pure red

// The colour a profile value names, or `fallback` when it names none.
ColorRef ParseProfileColor(const std::u16string& value, ColorRef fallback);

// Reads `key` of section "ChangeHotKey" from `profilePath` (at most 31 characters of it).
ColorRef GetProfileColor(const std::u16string& profilePath, const char16_t* key, ColorRef fallback);

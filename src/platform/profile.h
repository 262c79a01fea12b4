// Profile (INI) files, read only: GetPrivateProfileStringW.
#pragma once

namespace plat {

// Reads the value of `key` in `section` of the profile file `fileName` into buf (size in
// 16-bit units, NUL included), with the Win32 contract:
// - names match without regard to ASCII case; blanks around names and values are dropped, and
//   a value in matching single or double quotes loses them;
// - a missing file, section or key gives `defaultValue` (null: empty) without its trailing
//   blanks;
// - a value that does not fit is cut to size - 1 units; the result is then size - 1;
// - a null `key` lists the section's key names, a null `section` the section names, each
//   NUL-terminated with one more NUL at the end; a list that does not fit is cut and the
//   result is size - 2.
// Returns the number of units written, without the final NUL.
unsigned GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                  const char16_t* defaultValue, char16_t* buf, unsigned size,
                                  const char16_t* fileName);

}  // namespace plat

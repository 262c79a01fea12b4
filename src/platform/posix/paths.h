// Path spelling between the portable code (UTF-16, '\' or '/' as separator) and the file
// system (UTF-8 bytes, '/').
#pragma once
#include <string>

namespace plat {

// UTF-16 path to a native UTF-8 path; every '\' becomes '/'.
std::string ToNativePath(const std::u16string& path);
// Native path to UTF-16 in the Windows spelling: every '/' becomes a backslash, so the portable
// code finds folders by the last backslash on every platform.
std::u16string ToWindowsPath(const std::string& native);

}  // namespace plat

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

// The folder part of a native path, with its trailing '/' ("" for a bare name).
std::string NativeFolderOf(const std::string& path);

// Follows symbolic links at the end of `path` (at most 40, as the system does) to the name a
// save replaces: the file itself, or the name a dangling link points to. Folder parts are left
// as they are (the system follows them on every use). False with errno set when a link cannot
// be read or the links loop.
bool FollowLinks(std::string& path);

}  // namespace plat

/*
 * Converts paths between the two spellings and finds the name a path finally stands for. Both
 * conversions call the code page function twice, first to measure and then to fill a string of
 * that size. FollowLinks uses NativeFolderOf to place relative link targets, and rewrites its
 * argument in place at each hop.
 */
#include "platform/posix/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codepage.h"

namespace plat {

std::string ToNativePath(const std::u16string& path) {
  if (path.empty()) return {};
  std::u16string slashed = path;
  for (char16_t& c : slashed)
    if (c == u'\\') c = u'/';
  const int n = WideCharToMultiByte(kCodePageUtf8, 0, slashed.data(),
                                    static_cast<int>(slashed.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(kCodePageUtf8, 0, slashed.data(), static_cast<int>(slashed.size()),
                      out.data(), n, nullptr, nullptr);
  return out;
}

std::u16string ToWindowsPath(const std::string& native) {
  if (native.empty()) return {};
  const int n = MultiByteToWideChar(kCodePageUtf8, 0, native.data(),
                                    static_cast<int>(native.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(kCodePageUtf8, 0, native.data(), static_cast<int>(native.size()), out.data(),
                      n);
  for (char16_t& c : out)
    if (c == u'/') c = u'\\';
  return out;
}

std::string NativeFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FollowLinks(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    // A name that does not exist ends the walk with success, so a new file can be saved under it.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    // One byte more than the expected length: for a size of 5 the buffer holds 6, and a result
    // that fills all 6 may be cut short, so it is refused.
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return false;
    target.resize(static_cast<size_t>(n));
    // A relative target counts from the link's own folder: "a/link" pointing to "b.txt" becomes
    // "a/b.txt".
    path = target[0] == '/' ? target : NativeFolderOf(path) + target;
  }
  errno = ELOOP;
  return false;
}

}  // namespace plat

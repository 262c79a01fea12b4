#include "platform/posix/paths.h"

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

}  // namespace plat

// Paths of the build tree and of the test data, in the spelling LoadLibraryW and friends take.
#pragma once
#include <string>

namespace testpaths {

inline std::u16string Widen(const std::string& s) {
  std::u16string out;
  for (char c : s)
    out.push_back(c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

// <build>\<relative>; the build tree's path is plain ASCII.
inline std::u16string BuildPath(const std::string& relative) {
  return Widen(std::string(KF_BUILD_DIR) + "/" + relative);
}

inline std::string SourcePath(const std::string& relative) {
  return std::string(KF_SOURCE_DIR) + "/" + relative;
}

}  // namespace testpaths

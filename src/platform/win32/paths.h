// Path spelling on Windows shared by the file services.
#pragma once
#include <string>

namespace plat {

// The final path of an existing file or folder ("\\?\C:\..."): symbolic links, junctions and
// short names resolved, the case as the file system keeps it, so that every spelling of one
// file gives one name. The path as given when it does not open.
std::wstring FinalPath(const std::wstring& path);

}  // namespace plat

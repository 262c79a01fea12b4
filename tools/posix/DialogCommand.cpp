// dialog outside Windows: the settings dialog is a Windows window, so the Windows build of this
// tool shows it under wine64 (tools/keyforge-dialog-wine.sh finds the build and the prefix).
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "KeyforgeDialog.h"

namespace {

// A single-quoted shell word.
std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int DialogCommand(const std::string& path, const std::string&, std::ostream& out) {
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).string();
  const std::string command = "bash " + Quote(KF_SOURCE_DIR "/tools/keyforge-dialog-wine.sh") +
                              " " + Quote(error ? path : absolute);
  out.flush();
  const int status = std::system(command.c_str());
  // std::system gives the shell's wait status: the exit code is its second byte.
  return status == -1 ? 2 : (status >> 8) & 0xFF;
}

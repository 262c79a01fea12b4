// dialog outside Windows: the settings dialog is a Windows window, so the Windows build of this
// tool shows it under wine64, started by keyforge-wine/dialog.sh beside this program (the build
// puts it there from tools/keyforge-dialog-wine.sh; it finds the Windows tool and the prefix).
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "KeyforgeArgs.h"
#include "KeyforgeDialog.h"
#include "platform/module.h"
#include "platform/posix/paths.h"

namespace {

// A single-quoted shell word.
std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int DialogCommand(const std::string& path, const std::string&, std::ostream& out) {
  const std::string script =
      plat::ToNativePath(plat::FolderOf(plat::GetModulePath(nullptr)) + u"keyforge-wine/dialog.sh");
  std::error_code error;
  if (!std::filesystem::is_regular_file(script, error)) {
    out.flush();
    return Fail(kExitUsage, script, "missing: the dialog command runs it from beside this program");
  }
  const std::string absolute = std::filesystem::absolute(path, error).string();
  const std::string command = "bash " + Quote(script) + " " + Quote(error ? path : absolute);
  out.flush();
  const int status = std::system(command.c_str());
  // std::system gives the shell's wait status: the exit code is its second byte.
  return status == -1 ? kExitUsage : (status >> 8) & 0xFF;
}

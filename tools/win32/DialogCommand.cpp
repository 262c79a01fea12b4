// dialog on Windows: the dialog runs in this process.
#include "KeyforgeDialog.h"

int DialogCommand(const std::string& path, const std::string& modulePath, std::ostream& out) {
  return ShowDialogInProcess(path, modulePath, out);
}

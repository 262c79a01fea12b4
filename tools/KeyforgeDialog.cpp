// dialog: the settings dialog on a key configuration file, run the way the host runs it.
#include "KeyforgeDialog.h"

#include <ctime>
#include <ostream>

#include "KeyforgeHelper.h"
#include "keys/KeyText.h"
#include "platform/module.h"

int ShowDialogInProcess(const std::string& path, const std::string& modulePath, std::ostream& out) {
  plat::ModuleHandle module = plat::LoadLibraryW(Utf8ToWide(modulePath).c_str());
  auto get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
      plat::GetProcAddress(module, "GetKeyforgeHelperPtr"));
  IKeyforgeHelper* helper = get ? get() : nullptr;
  if (!helper) {
    out << "keyforge: cannot load the module " << modulePath << "\n";
    return 2;
  }
  // A missing or unreadable file opens on the defaults; OK then creates it.
  const std::u16string widePath = Utf8ToWide(path);
  helper->LoadUserConfig(reinterpret_cast<const KfWideChar*>(widePath.c_str()),
                         reinterpret_cast<const KfWideChar*>(u""));
  int saved = 0;
  const auto stamp = static_cast<unsigned int>(std::time(nullptr));
  if (!helper->ShowSettingDialog(&saved, stamp)) {
    out << "cancelled: " << path << " is unchanged\n";
    return 1;
  }
  if (!saved) {
    out << "keyforge: " << path << ": the settings could not be written\n";
    return 2;
  }
  out << "saved " << path << "\n";
  return 0;
}

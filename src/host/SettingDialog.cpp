// Operation 1: the settings dialog.
#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "host/KeyforgeHelperApp.h"
#include "host/KeyforgeHelperImpl.h"
#include "platform/resource.h"
#include "ui/DlgKeyforgeHelper.h"

namespace {

// Makes the resource library the source of the dialog's templates and texts for the life of
// the object, and puts the previous source back afterwards.
class ResourceSourceScope {
 public:
  explicit ResourceSourceScope(plat::ModuleHandle source)
      : m_hPrevious(plat::GetCurrentResourceHandle()) {
    plat::SetCurrentResourceHandle(source);
  }
  ~ResourceSourceScope() {
    if (m_hPrevious) plat::SetCurrentResourceHandle(m_hPrevious);
  }
  ResourceSourceScope(const ResourceSourceScope&) = delete;
  ResourceSourceScope& operator=(const ResourceSourceScope&) = delete;

 private:
  plat::ModuleHandle m_hPrevious;
};

}  // namespace

// The dialog edits the editing configuration only. After OK it is saved, and only a saved
// configuration becomes the live one; a dialog that cannot be created counts as cancelled.
bool CKeyforgeHelperImpl::ShowSettingDialog(int* saved, unsigned int saveStamp) {
  if (!saved) return false;
  ResourceSourceScope resources(theApp.m_hResDll);
  CKeyConfig::SyncEditFromLive();
  intptr_t result = 0;
  {
    CDlgKeyforgeHelper dialog;
    result = dialog.DoModal();
  }
  *saved = 0;
  if (result != plat::IDOK) return false;

  CKeyConfig& edit = CKeyConfig::GetEditConfig();
  char name[kMaxConfigFileName];
  if (ConfigFileName(name) && SaveKeyFile(edit, name, saveStamp)) {
    m_pConfig->Assign(edit);
    *saved = 1;
  }
  return true;
}

// Operation 1: the settings dialog.
#include "host/KeyforgeHelperImpl.h"

bool CKeyforgeHelperImpl::ShowSettingDialog(int*, unsigned int) {
  return false;
}

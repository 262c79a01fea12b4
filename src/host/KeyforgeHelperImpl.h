// The module's single host interface object.
#pragma once
#include "KeyforgeHelper.h"

class CKeyforgeHelperImpl : public IKeyforgeHelper {
 public:
  static CKeyforgeHelperImpl& Instance();

  bool LoadUserConfig(const KfWideChar*, const KfWideChar*) override { return false; }
  bool ShowSettingDialog(int*, unsigned int) override { return false; }
  bool GetKeyTable(unsigned char*) override { return false; }
  bool IsDisableLWin() override { return false; }
  unsigned int GetLastSaveTime() override { return 0; }
  bool SetEnable(bool, unsigned int) override { return false; }
  bool IsViewNoDrag() override { return false; }
  bool IsCapsLockUsed() override { return false; }
  bool IsShiftUsed() override { return false; }
  int ApplyKeyTable(const unsigned char*, unsigned int) override { return 0; }
  bool IsStartJSQ() override { return false; }
};

// The module's single host interface object. It owns nothing itself: the live configuration is
// a module-wide static (CKeyConfig::GetLiveConfig) that the object points to.
#pragma once
#include <string>

#include "KeyforgeHelper.h"
#include "config/KeyConfigFile.h"

class CKeyConfig;

class CKeyforgeHelperImpl : public IKeyforgeHelper {
 public:
  static CKeyforgeHelperImpl& Instance();

  bool LoadUserConfig(const KfWideChar* configPath, const KfWideChar* profilePath) override;
  bool ShowSettingDialog(int* saved, unsigned int saveStamp) override;
  bool GetKeyTable(unsigned char* table) override;
  bool IsDisableLWin() override;
  unsigned int GetLastSaveTime() override;
  bool SetEnable(bool enable, unsigned int saveStamp) override;
  bool IsViewNoDrag() override;
  bool IsCapsLockUsed() override;
  bool IsShiftUsed() override;
  int ApplyKeyTable(const unsigned char* table, unsigned int saveStamp) override;
  bool IsStartJSQ() override;

  // The narrow file name of m_strConfigPath in the system code page, as the configuration file
  // code opens it. False when the path is empty, does not fit kMaxConfigFileName bytes, or cannot
  // be converted exactly: a cut or substituted name could name another file.
  bool ConfigFileName(char (&name)[kMaxConfigFileName]) const;

  std::u16string m_strConfigPath;
  CKeyConfig* m_pConfig;

 private:
  CKeyforgeHelperImpl();
};

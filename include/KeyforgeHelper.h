// KeyforgeHelper host interface.
//
// The host loads the module (KeyforgeHelper.dll on Windows, KeyforgeHelper.so on Linux), finds
// the export GetKeyforgeHelperPtr by name and calls the interface through its table of virtual
// functions. The slot order below is the contract: it never changes, the interface has no
// virtual destructor and no overloads, so a host built with another compiler (MSVC on Windows)
// calls it correctly. The object belongs to the module and is never destroyed by the host.
#ifndef KEYFORGE_HELPER_H
#define KEYFORGE_HELPER_H

#if defined(_WIN32)
// Wide strings are UTF-16 in both cases.
typedef wchar_t KfWideChar;
#define KEYFORGE_EXPORT __declspec(dllexport)
#else
typedef char16_t KfWideChar;
#define KEYFORGE_EXPORT __attribute__((visibility("default")))
#endif

// The runtime key table exchanged by GetKeyTable and ApplyKeyTable: its size and layout.
#include "KeyforgeKeyTable.h"

class IKeyforgeHelper {
 public:
  // 0: loads the user's key configuration file; profilePath names the host's profile file.
  virtual bool LoadUserConfig(const KfWideChar* configPath, const KfWideChar* profilePath) = 0;
  // 1: runs the settings dialog; *saved is 1 when the confirmed settings were written.
  virtual bool ShowSettingDialog(int* saved, unsigned int saveStamp) = 0;
  // 2: fills the 1150-byte runtime key table of the current scheme.
  virtual bool GetKeyTable(unsigned char* table) = 0;
  // 3: "disable the left Windows key" of the current scheme.
  virtual bool IsDisableLWin() = 0;
  // 4: the save stamp of the last save or of the loaded file.
  virtual unsigned int GetLastSaveTime() = 0;
  // 5: switches remapping on or off and saves; false when nothing changed or the save failed.
  virtual bool SetEnable(bool enable, unsigned int saveStamp) = 0;
  // 6: "do not stretch the picture" of the current scheme.
  virtual bool IsViewNoDrag() = 0;
  // 7: whether Caps Lock is bound anywhere in the current scheme.
  virtual bool IsCapsLockUsed() = 0;
  // 8: whether Shift is bound anywhere in the current scheme.
  virtual bool IsShiftUsed() = 0;
  // 9: takes hero skill and item keys from a changed table: -1 remapping off, 0 bad table,
  //    1 nothing taken (unchanged, or the save failed), 2 saved and adopted.
  virtual int ApplyKeyTable(const unsigned char* table, unsigned int saveStamp) = 0;
  // 10: "latency optimisation" of the current scheme.
  virtual bool IsStartJSQ() = 0;
};

typedef IKeyforgeHelper* (*GetKeyforgeHelperPtrFunc)();

extern "C" KEYFORGE_EXPORT IKeyforgeHelper* GetKeyforgeHelperPtr();

#endif  // KEYFORGE_HELPER_H

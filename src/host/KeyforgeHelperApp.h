// The application object: module start-up with the resource library and the language service.
#pragma once
#include <string>

#include "platform/module.h"

class CKeyforgeHelperApp {
 public:
  // Loads "\lang\KeyforgeHelperRC.dll" below the host program's folder and initialises the
  // language service with it. False when the resource library cannot be loaded: the module
  // then refuses to load.
  bool InitInstance();
  // The same with the host program's full path given.
  bool InitInstanceFor(const std::u16string& programPath);

  // The resource library's path below a program's folder ("...\\lang\\KeyforgeHelperRC.dll";
  // outside Windows the loader takes the ".res" file of that name).
  static std::u16string ResourceLibraryPath(const std::u16string& programPath);

  plat::ModuleHandle m_hResDll = nullptr;
  std::u16string m_strModuleDir;  // the host program's folder, ending in a backslash
};

// The module's application object.
extern CKeyforgeHelperApp theApp;

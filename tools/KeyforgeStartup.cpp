// Why the module gave no interface object, in words for the person running the tool.
#include "KeyforgeCommands.h"
#include "KeyforgeHelper.h"
#include "host/KeyforgeHelperApp.h"
#include "keys/KeyText.h"
#include "platform/module.h"

std::string ExplainModuleFailure(const std::string& modulePath) {
  plat::ModuleHandle module = plat::LoadLibraryW(Utf8ToWide(modulePath).c_str());
  if (!module) return "cannot load the module";
  if (!plat::GetProcAddress(module, "GetKeyforgeHelperPtr"))
    return "the module has no export GetKeyforgeHelperPtr";
  // The export gives no object only when start-up failed: the resource library was not found
  // below the folder of the program that loaded the module, this tool.
  std::string expected =
      WideToUtf8(CKeyforgeHelperApp::ResourceLibraryPath(plat::GetModulePath(nullptr)));
  // Shown the way the file system spells it: '/' for '\', the doubled separator once.
  for (char& c : expected)
    if (c == '\\') c = '/';
  for (size_t twice; (twice = expected.find("//")) != std::string::npos;) expected.erase(twice, 1);
  const size_t dll = expected.rfind(".dll");
  if (dll != std::string::npos) expected.replace(dll, 4, ".res");
  return "the module did not start: its resource library " + expected +
         " is missing (the module loads it from the lang folder beside the program that loads "
         "it; copy the build's lang folder next to this tool)";
}

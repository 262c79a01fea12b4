// DllMain of the module: the start-up runs here, so a failed start-up fails the host's
// LoadLibrary. This file is linked only into a module that sets a handler.
#include "platform/moduleentry.h"

#include <windows.h>

namespace plat {
namespace {
ModuleAttachFn g_handler = nullptr;
bool g_attached = true;
}  // namespace

void SetModuleAttachHandler(ModuleAttachFn handler) {
  g_handler = handler;
}

bool EnsureModuleAttached() {
  return g_attached;
}

}  // namespace plat

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH && plat::g_handler) {
    plat::g_attached = plat::g_handler();
    return plat::g_attached ? TRUE : FALSE;
  }
  return TRUE;
}

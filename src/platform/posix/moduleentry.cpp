#include "platform/moduleentry.h"

#include <mutex>

namespace plat {
namespace {
ModuleAttachFn g_handler = nullptr;
}

void SetModuleAttachHandler(ModuleAttachFn handler) {
  g_handler = handler;
}

bool EnsureModuleAttached() {
  // Every static object of the shared object is built by the time the host calls in.
  static std::once_flag once;
  static bool attached = true;
  std::call_once(once, [] { attached = !g_handler || g_handler(); });
  return attached;
}

}  // namespace plat

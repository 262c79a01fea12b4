// The module's one export. Everything else is reached through the interface object.
#include "KeyforgeHelper.h"
#include "host/KeyforgeHelperApp.h"
#include "host/KeyforgeHelperImpl.h"
#include "platform/moduleentry.h"

namespace {
// Start-up runs when the system attaches the module (see platform/moduleentry.h).
const bool g_startUpRegistered =
    (plat::SetModuleAttachHandler([] { return theApp.InitInstance(); }), true);
}  // namespace

// Null when the module could not start (its resource library is missing).
extern "C" KEYFORGE_EXPORT IKeyforgeHelper* GetKeyforgeHelperPtr() {
  if (!g_startUpRegistered || !plat::EnsureModuleAttached()) return nullptr;
  return &CKeyforgeHelperImpl::Instance();
}

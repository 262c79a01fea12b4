// The module's one export. Everything else is reached through the interface object.
#include "KeyforgeHelper.h"
#include "host/KeyforgeHelperImpl.h"

extern "C" KEYFORGE_EXPORT IKeyforgeHelper* GetKeyforgeHelperPtr() {
  return &CKeyforgeHelperImpl::Instance();
}

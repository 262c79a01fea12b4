#include "host/KeyforgeHelperImpl.h"

CKeyforgeHelperImpl& CKeyforgeHelperImpl::Instance() {
  static CKeyforgeHelperImpl instance;
  return instance;
}

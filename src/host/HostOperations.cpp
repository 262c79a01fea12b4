// The host operations that move the live configuration between the host, the key
// configuration file and the runtime key table.
#include "config/KeyConfig.h"
#include "host/KeyforgeHelperImpl.h"

bool CKeyforgeHelperImpl::LoadUserConfig(const KfWideChar*, const KfWideChar*) {
  return false;
}

bool CKeyforgeHelperImpl::GetKeyTable(unsigned char*) {
  return false;
}

bool CKeyforgeHelperImpl::SetEnable(bool, unsigned int) {
  return false;
}

int CKeyforgeHelperImpl::ApplyKeyTable(const unsigned char*, unsigned int) {
  return 0;
}

bool CKeyforgeHelperImpl::ConfigFileName(char (&name)[260]) const {
  name[0] = 0;
  return false;
}

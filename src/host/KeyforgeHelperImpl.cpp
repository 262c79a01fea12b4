/*
 * Answers the host's simple queries by reading the live configuration at each call, so a change
 * made there shows at the next query. The per-scheme switches are picked by m_nCurScheme, which
 * must be a valid index.
 */
#include "host/KeyforgeHelperImpl.h"

#include "config/KeyConfig.h"
#include "keys/KeyValue.h"

CKeyforgeHelperImpl::CKeyforgeHelperImpl() : m_pConfig(&CKeyConfig::GetLiveConfig()) {}

CKeyforgeHelperImpl& CKeyforgeHelperImpl::Instance() {
  // Built on the first call; later calls return the same object.
  static CKeyforgeHelperImpl instance;
  return instance;
}

bool CKeyforgeHelperImpl::IsDisableLWin() {
  return m_pConfig->m_bDisableLWin[m_pConfig->m_nCurScheme];
}

unsigned int CKeyforgeHelperImpl::GetLastSaveTime() {
  return m_pConfig->m_nLastSaveTime;
}

bool CKeyforgeHelperImpl::IsViewNoDrag() {
  return m_pConfig->m_bViewNoDrag[m_pConfig->m_nCurScheme];
}

bool CKeyforgeHelperImpl::IsStartJSQ() {
  return m_pConfig->m_bStartJSQ[m_pConfig->m_nCurScheme];
}

bool CKeyforgeHelperImpl::IsCapsLockUsed() {
  return m_pConfig->IsVkInUse(vk::Capital);
}

bool CKeyforgeHelperImpl::IsShiftUsed() {
  return m_pConfig->IsVkInUse(vk::Shift);
}

/*
 * Builds a Win32 critical section in m_storage, which must stay at one address until the
 * destructor. The owning thread may enter again, and each Enter or successful TryEnter needs its
 * own Leave.
 */
#include "platform/lock.h"

#include <windows.h>

#include <new>

namespace plat {
namespace {
// The structure takes 40 bytes on 64-bit Windows and 24 on 32-bit.
static_assert(sizeof(CRITICAL_SECTION) <= 64, "CriticalSection storage too small");
}

CriticalSection::CriticalSection() {
  ::InitializeCriticalSection(new (m_storage) CRITICAL_SECTION);
}

CriticalSection::~CriticalSection() {
  ::DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage));
}

void CriticalSection::Enter() {
  ::EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage));
}

bool CriticalSection::TryEnter() {
  return ::TryEnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)) != FALSE;
}

void CriticalSection::Leave() {
  ::LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage));
}

}  // namespace plat

// A critical section: a recursive lock between the threads of one process. The owner may
// enter again; it must leave as often as it entered.
#pragma once
#include <cstddef>

namespace plat {

class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter();
  bool TryEnter();
  void Leave();

 private:
  // Room for the platform's lock object (CRITICAL_SECTION, pthread_mutex_t), so that this
  // header needs no system header.
  alignas(8) unsigned char m_storage[64];
};

// Holds a critical section for the lifetime of the guard.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& section) : m_section(section) { m_section.Enter(); }
  ~CriticalSectionLock() { m_section.Leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CriticalSection& m_section;
};

}  // namespace plat

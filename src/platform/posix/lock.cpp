// Critical sections outside Windows: recursive pthread mutexes.
#include "platform/lock.h"

#include <pthread.h>

#include <new>

namespace plat {
namespace {
// The mutex is built inside the object's own bytes; a platform whose pthread_mutex_t needs more
// than 64 stops the build here.
static_assert(sizeof(pthread_mutex_t) <= 64, "CriticalSection storage too small");

pthread_mutex_t* Mutex(unsigned char* storage) {
  return reinterpret_cast<pthread_mutex_t*>(storage);
}
}  // namespace

// Recursive, so a thread that already holds the section can enter again without blocking itself.
CriticalSection::CriticalSection() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (m_storage) pthread_mutex_t, &attr);
  pthread_mutexattr_destroy(&attr);
}

CriticalSection::~CriticalSection() {
  pthread_mutex_destroy(Mutex(m_storage));
}

void CriticalSection::Enter() {
  pthread_mutex_lock(Mutex(m_storage));
}

// Also succeeds when the calling thread is already the owner; each success needs its own Leave.
bool CriticalSection::TryEnter() {
  return pthread_mutex_trylock(Mutex(m_storage)) == 0;
}

void CriticalSection::Leave() {
  pthread_mutex_unlock(Mutex(m_storage));
}

}  // namespace plat

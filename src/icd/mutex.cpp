// The critical sections behind the layer's locks.

#include "icd/mutex.h"

#include "icd/memory.h"

namespace {

// Keeps the two process-wide critical sections alive from the first __wglCreateMutex to the
// matching last __wglDestroyMutex, and makes one more per drawable on request. The count is a
// plain int, so creation and destruction must not overlap; DllMain runs both under the loader
// lock.
CRITICAL_SECTION __wglLock;
CRITICAL_SECTION ddrawLock;
int creationCount;

}  // namespace

void __wglCreateMutex() {
  if (++creationCount != 1) return;
  InitializeCriticalSection(&__wglLock);
  InitializeCriticalSection(&ddrawLock);
}

void __wglDestroyMutex() {
  if (--creationCount != 0) return;
  DeleteCriticalSection(&ddrawLock);
  DeleteCriticalSection(&__wglLock);
}

void __wglLockMutex() { EnterCriticalSection(&__wglLock); }
void __wglUnlockMutex() { LeaveCriticalSection(&__wglLock); }

DDrawLock::DDrawLock() { EnterCriticalSection(&ddrawLock); }
DDrawLock::~DDrawLock() { LeaveCriticalSection(&ddrawLock); }

WglDrawableMutex* __wglCreateDrawableMutex() {
  auto* mutex = allocateRecord<WglDrawableMutex>();
  if (mutex) InitializeCriticalSection(&mutex->section);
  return mutex;
}

void __wglDestroyDrawableMutex(WglDrawableMutex* mutex) {
  // The mutex must not be null or held by any thread.
  DeleteCriticalSection(&mutex->section);
  __wglFree(mutex);
}

// The layer's locks, all recursive. They are always taken in this order:
//   1. the process lock: the lists of contexts, drawables and threads, and every entry that changes them
//   2. a drawable's lock: its contexts and their marks, its buffers, clip list and swap hints
//   3. a texture manager's lock: its lists and its textures' surfaces (taken with the drawable's lock)
//   4. the DirectDraw lock: the shared object and the primary surface
#pragma once

#include <windows.h>

// The process lock and the DirectDraw lock exist from the first creation to the last destruction.
void __wglCreateMutex();
void __wglDestroyMutex();

void __wglLockMutex();
void __wglUnlockMutex();

class ProcessLock {
 public:
  ProcessLock() { __wglLockMutex(); }
  ProcessLock(const ProcessLock&) = delete;
  ~ProcessLock() { __wglUnlockMutex(); }
};

class DDrawLock {
 public:
  DDrawLock();
  DDrawLock(const DDrawLock&) = delete;
  ~DDrawLock();
};

struct WglDrawableMutex {
  CRITICAL_SECTION section;
};

WglDrawableMutex* __wglCreateDrawableMutex();
void __wglDestroyDrawableMutex(WglDrawableMutex* mutex);

inline void __wglLockDrawableMutex(WglDrawableMutex* mutex) { EnterCriticalSection(&mutex->section); }
inline void __wglUnlockDrawableMutex(WglDrawableMutex* mutex) { LeaveCriticalSection(&mutex->section); }

// Unlike the core's way into the same lock, this delivers no notifications.
class DrawableGuard {
 public:
  explicit DrawableGuard(WglDrawableMutex* mutex) : mutex_(mutex) { __wglLockDrawableMutex(mutex); }
  DrawableGuard(const DrawableGuard&) = delete;
  ~DrawableGuard() { __wglUnlockDrawableMutex(mutex_); }

 private:
  WglDrawableMutex* mutex_;
};

// Thread attach and detach, the list of threads, and the TLS slot of the current context.

#include "icd/threads.h"

#include <windows.h>

#include "core/current_context.h"
#include "core/dispatch.h"
#include "device/hooks.h"
#include "icd/context_list.h"
#include "icd/log.h"
#include "icd/memory.h"
#include "icd/mutex.h"

uint32_t __wglTLSCXOffset;

namespace {

// Where the first 64 TLS slots lie in the thread environment block. Any others lie elsewhere.
constexpr uint32_t kTlsSlotsOnWindows95 = 0x88;
constexpr uint32_t kTlsSlotsOnNt = 0xE10;

struct WglThreadArea {
  HHOOK messageHook;
  WglThreadArea* next;
};

DWORD __wglTLSCXIndex = TLS_OUT_OF_INDEXES;
DWORD __wglTLSIndex = TLS_OUT_OF_INDEXES;

// The sentinel of a ring.
WglThreadArea threadList = {nullptr, &threadList};

void initThreadList() { threadList.next = &threadList; }

WglThreadArea* headOfThreadList() { return threadList.next != &threadList ? threadList.next : nullptr; }

void addToThreadList(WglThreadArea* area) {
  const ProcessLock lock;
  area->next = threadList.next;
  threadList.next = area;
}

void removeFromThreadList(WglThreadArea* area) {
  const ProcessLock lock;
  WglThreadArea* before = &threadList;
  while (before->next != &threadList && before->next != area) before = before->next;
  if (before->next == area) before->next = area->next;
}

bool detachMessageHook(WglThreadArea* area) {
  if (!area->messageHook) return true;
  if (!UnhookWindowsHookEx(area->messageHook)) {
    __wglSetSystemError("dettachMessageHook", WglError::kLibraryInitFailed);
    return false;
  }
  area->messageHook = nullptr;
  return true;
}

// Runs on the thread that unloads the library, whichever thread the record belongs to.
bool detachThreadArea(WglThreadArea* area) {
  __wglSetCurrentGC(nullptr);
  __glDevice->invalidatePixelFormatList();
  if (__glDevice->threadDetach && !__glDevice->threadDetach()) return false;

  const bool unhooked = detachMessageHook(area);
  __wglFree(area);
  TlsSetValue(__wglTLSIndex, nullptr);
  return unhooked;
}

bool createThreadArea() {
  if (TlsGetValue(__wglTLSIndex)) return true;
  auto* area = allocateRecord<WglThreadArea>();
  if (!area) {
    __wglSetSystemError("attachThread", WglError::kNotEnoughMemory);
    return false;
  }
  // A record that the slot does not hold would be made again on every call.
  if (!TlsSetValue(__wglTLSIndex, area)) {
    __wglFree(area);
    __wglSetSystemError("attachThread", WglError::kNotEnoughMemory);
    return false;
  }
  addToThreadList(area);
  return true;
}

void freeSlot(DWORD& index) {
  if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
  index = TLS_OUT_OF_INDEXES;
}

}  // namespace

bool allocateThreadSlots(bool windows95) {
  initThreadList();
  __wglTLSCXIndex = TlsAlloc();
  __wglTLSIndex = TlsAlloc();
  if (__wglTLSCXIndex >= TLS_MINIMUM_AVAILABLE || __wglTLSIndex == TLS_OUT_OF_INDEXES) return false;

  __wglTLSCXOffset = (windows95 ? kTlsSlotsOnWindows95 : kTlsSlotsOnNt) + sizeof(void*) * __wglTLSCXIndex;
  return true;
}

void freeThreadSlots() {
  while (WglThreadArea* area = headOfThreadList()) {
    removeFromThreadList(area);
    detachThreadArea(area);
  }
  freeSlot(__wglTLSCXIndex);
  freeSlot(__wglTLSIndex);
}

bool attachThread() {
  // First, because even a thread whose attach fails may go on to call GL.
  if (!currentContext()) {
    __wglSetCurrentGC(__wglInvalidGC);
    __glCoreNopDispatch();
  }
  if (!createThreadArea()) return false;

  if (__glDevice->threadAttach && !__glDevice->threadAttach()) {
    detachThread();
    return false;
  }
  __glDevice->invalidatePixelFormatList();
  return true;
}

void detachThread() {
  auto* area = static_cast<WglThreadArea*>(TlsGetValue(__wglTLSIndex));
  if (!area) return;
  removeFromThreadList(area);
  __wglFree(area);
  TlsSetValue(__wglTLSIndex, nullptr);
}

GlContext* __wglGetCurrentGC() {
  if (!currentContext()) attachThread();
  return currentContext();
}

void __wglSetCurrentGC(GlContext* gc) { setCurrentContext(gc); }

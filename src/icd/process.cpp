// DllMain: sets the layer and the device up when the library is loaded, and takes them down again.
// All of this runs under the system's loader lock.

#include "icd/process.h"

#include "device/hooks.h"
#include "icd/context_list.h"
#include "icd/drawable.h"
#include "icd/entries.h"
#include "icd/log.h"
#include "icd/mutex.h"
#include "icd/threads.h"

bool processTerminated;

namespace {

constexpr ULONG kNewestRuntimeVersion = 1;

bool __wglOSWin95;

// The system follows a refused attach with a detach, which must then find nothing left to do.
bool attached;

bool getOS() {
  OSVERSIONINFOA version = {};
  static_assert(sizeof version == 148);
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return false;
  __wglOSWin95 = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  return true;
}

bool attachDevice() {
  if (!__glDevice->processAttach || __glDevice->processAttach()) return true;
  if (__glDevice->processDetach) __glDevice->processDetach();
  return false;
}

void terminate() {
  freeThreadSlots();
  __wglDestroyMutex();
  processTerminated = true;
}

bool attachProcess() {
  if (!getOS()) return false;
  processTerminated = false;
  __wglCreateMutex();
  __wglInitErrorLog();

  attached =
      allocateThreadSlots(__wglOSWin95) && __wglInitializeContextList() && attachThread() && attachDevice();
  if (!attached) {
    __wglFreeContextList();
    terminate();
  }
  return attached;
}

bool detachProcess() {
  if (!attached) return true;
  attached = false;

  __wglFreeContextList();
  __wglFreeDrawableList();
  if (__glDevice->processDetach && !__glDevice->processDetach()) return false;
  terminate();
  return true;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH: return attachProcess();
    case DLL_PROCESS_DETACH: return detachProcess();
    case DLL_THREAD_ATTACH: return !attached || attachThread();
    case DLL_THREAD_DETACH:
      if (attached) detachThread();
      return TRUE;
    default: return TRUE;
  }
}

BOOL WINAPI DrvValidateVersion(ULONG version) { return version <= kNewestRuntimeVersion; }

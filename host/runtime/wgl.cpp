// The wgl* functions and the swap. The runtime keeps only what is current on each thread; handles go to the
// driver unchecked, so its refusals and error codes reach the application.
#include <GL/gl.h>

#include "gdi/screenshot.h"
#include "kernel/machine.h"
#include "runtime/dispatch.h"
#include "runtime/driver.h"

using namespace zelhost;

namespace {

struct Binding {
  HGLRC context = nullptr;
  HDC dc = nullptr;
  HWND window = nullptr;
};

thread_local Binding current;

void WINAPI receiveTable(const void* table) { setDispatchTable(table); }

// A swap travels through the current context, so it can only be for that context's drawable.
[[gnu::noinline]] bool beginSwap(HDC dc) {
  if (GetPixelFormat(dc) == 0) return false;
  const bool isCurrent = current.window ? WindowFromDC(dc) == current.window : dc == current.dc;
  if (!isCurrent) return failWith<bool>(ERROR_INVALID_HANDLE);
  makeScreenshotDue();
  return true;
}

}  // namespace

void zelhost::forgetCurrentContext() {
  current = {};
  setDispatchTable(nullptr);
}

HGLRC WINAPI wglCreateContext(HDC dc) {
  const Driver* driver = enterDriver();
  return driver ? driver->createContext(dc) : nullptr;
}

HGLRC WINAPI wglCreateLayerContext(HDC dc, int layer) {
  const Driver* driver = enterDriver();
  return driver ? driver->createLayerContext(dc, layer) : nullptr;
}

BOOL WINAPI wglDeleteContext(HGLRC context) {
  const Driver* driver = enterDriver();
  if (!driver || !driver->deleteContext(context)) return FALSE;
  if (context == current.context) forgetCurrentContext();
  return TRUE;
}

// The old context is released first, so a refused new one leaves the thread with none.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
  if (!context && !current.context) return TRUE;
  const Driver* driver = enterDriver();
  if (!driver || (current.context && !driver->releaseContext(current.context))) return FALSE;
  forgetCurrentContext();
  if (!context) return TRUE;

  const void* table = driver->setContext(dc, context, receiveTable);
  setDispatchTable(table);
  if (!table) return FALSE;
  current = {context, dc, WindowFromDC(dc)};
  makeScreenshotDue();
  return TRUE;
}

HGLRC WINAPI wglGetCurrentContext() { return current.context; }

HDC WINAPI wglGetCurrentDC() { return current.dc; }

BOOL WINAPI wglShareLists(HGLRC owner, HGLRC sharer) {
  const Driver* driver = enterDriver();
  return driver && driver->shareLists(owner, sharer);
}

BOOL WINAPI wglCopyContext(HGLRC source, HGLRC destination, UINT mask) {
  const Driver* driver = enterDriver();
  return driver && driver->copyContext(source, destination, mask);
}

PROC WINAPI wglGetProcAddress(LPCSTR name) {
  if (!name) return failWith<PROC>(ERROR_INVALID_PARAMETER);
  const Driver* driver = enterDriver();
  return driver ? driver->getProcAddress(name) : nullptr;
}

// The driver knows a swap by glFinish's return address, which must lie within 256 bytes of this function's
// start. So it stays tiny, is never inlined or instrumented, and does not end in that call.
WINBASEAPI __attribute__((noinline, no_sanitize("address", "undefined"))) BOOL WINAPI wglSwapBuffers(HDC dc) {
  if (!beginSwap(dc)) return FALSE;
  reinterpret_cast<decltype(&glFinish)>(finishProcedure())();
  return TRUE;
}

BOOL WINAPI SwapBuffers(HDC dc) { return wglSwapBuffers(dc); }

// The driver has already put the picture on the screen; there is only the call to count.
WINBASEAPI BOOL WINAPI GdiSwapBuffers(HDC dc) {
  if (plannedToFail(Call::kGdiSwapBuffers)) return failWith(ERROR_GEN_FAILURE);
  return GetPixelFormat(dc) != 0;
}

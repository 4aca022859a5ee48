// The calls that go back to the system: new dispatch tables, and its share of a buffer swap.

#include "icd/runtime.h"

#include <atomic>

#include "core/context.h"
#include "icd/context_list.h"
#include "icd/drawable.h"
#include "icd/entries.h"
#include "icd/swap_hints.h"

namespace {

// The system exports this but declares it nowhere.
bool GdiSwapBuffers(HDC hdc) {
  using Procedure = BOOL(WINAPI*)(HDC);
  static constinit std::atomic<Procedure> addr;

  if (!addr) {
    HMODULE gdi = LoadLibraryA("gdi32");
    if (!gdi) return false;
    addr = reinterpret_cast<Procedure>(reinterpret_cast<void*>(GetProcAddress(gdi, "GdiSwapBuffers")));
    FreeLibrary(gdi);  // We import from it, so it stays loaded.
  }
  const Procedure swap = addr;
  return swap && swap(hdc);
}

}  // namespace

void __wglSetProcTable(GlContext* gc, const GlDispatchTable* table) {
  if (const WglSetProcTable callback = gc->imports.wglContext->setProcTable) callback(table);
}

bool __wglSwapBuffers(GlContext* gc) {
  const ProcessLock lock;
  WglDrawablePrivate* drawable = gc->imports.wglContext->drawable;
  if (!drawable) return false;

  markContexts(drawable, kMarkSwapped);
  const bool shown =
      drawable->swapBuffers && drawable->swapBuffers(drawable) && GdiSwapBuffers(drawable->hdc);
  __wglClearSwapHintRect(&drawable->view);
  return shown;
}

BOOL WINAPI DrvSwapLayerBuffers(HDC hdc, UINT planes) {
  if (planes & WGL_SWAP_MAIN_PLANE) GdiSwapBuffers(hdc);
  return TRUE;
}

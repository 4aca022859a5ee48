// The list of contexts. Its sentinel doubles as the record of the stand-by context.

#include "icd/context_list.h"

#include "core/context.h"
#include "core/life_cycle.h"
#include "icd/binding.h"
#include "icd/linked_list.h"
#include "icd/log.h"
#include "icd/memory.h"
#include "icd/mutex.h"

GlContext* __wglInvalidGC;

namespace {

// Its next pointer leads to the first real context and is null when there is none. The record
// itself is never freed, only its GL context is.
WglContext glrcListEnd;

}  // namespace

bool __wglInitializeContextList() {
  const ProcessLock lock;
  const GlImports imports = importsFor(&glrcListEnd);
  // Has to come before the creation: it empties the list and zeroes the modes handed to the core,
  // and later it would wipe out gc.
  glrcListEnd = {};
  glrcListEnd.gc = __wglInvalidGC = __glCoreCreateContext(&imports, &glrcListEnd.modes);
  return __wglInvalidGC != nullptr;
}

void __wglFreeContextList() {
  const ProcessLock lock;
  while (WglContext* context = glrcListEnd.next) {
    // A proper release works only for this thread's own context, and not between glBegin and
    // glEnd. Whatever is still bound after that is parted from its drawable by force, so that no
    // drawable keeps a pointer to a freed record.
    const bool released = context->gc == currentContext() && releaseCurrentContext();
    if (!released && context->isCurrent()) unbindContext(context);
    __wglRemoveContext(context);
    freeContextRecord(context);
  }

  // The stand-by context goes last, because each release in the loop makes it current.
  if (__wglInvalidGC && !__wglInvalidGC->exports.destroyContext(__wglInvalidGC)) {
    __wglSetSystemError("wglDeleteContext", WglError::kUnspecified);
  }
  __wglInvalidGC = nullptr;
}

void __wglAddContext(WglContext* context) {
  const ProcessLock lock;
  linkAfter(&glrcListEnd, context);
}

// Callers such as DrvDeleteContext already hold the process lock, so it must allow the same thread
// to take it again.
void __wglRemoveContext(WglContext* context) {
  const ProcessLock lock;
  unlinkRecord(context);
}

// The lock taken here ends with the return. The caller must hold it too for as long as it uses the
// record.
WglContext* __wglFindWGLContext(WglHandle handle) {
  const ProcessLock lock;
  return findAfter(&glrcListEnd, [=](const WglContext* context) { return context->handle == handle; });
}

// Compares the window bound now, not homeWindow. To walk all matches, pass each result back in
// while it is still linked.
WglContext* __wglFindWGLWindow(HWND window, WglContext* previous) {
  const ProcessLock lock;
  return findAfter(previous ? previous : &glrcListEnd,
                   [=](const WglContext* context) { return context->hwnd == window; });
}

void freeContextRecord(WglContext* context) {
  // A window's device context goes with the window, and its handle may have a new owner by now.
  if (!context->homeWindow) {
    if (context->hdc) DeleteDC(context->hdc);
  } else if (context->hdc && WindowFromDC(context->hdc) == context->homeWindow) {
    ReleaseDC(context->homeWindow, context->hdc);
  }
  __wglFree(context);
}

// The entries that create, delete, copy and share contexts. Each holds the process lock from the moment
// it looks a handle up, so that no other thread can delete the context under it.

#include "core/context.h"
#include "icd/binding.h"
#include "icd/context_list.h"
#include "icd/entries.h"
#include "icd/gl_modes.h"
#include "icd/layer_planes.h"
#include "icd/log.h"
#include "icd/memory.h"
#include "icd/mutex.h"
#include "icd/process.h"
#include "icd/threads.h"

namespace {

// The low twenty bits. A mask above this value must have a higher bit set, so one comparison finds
// stray bits: 0xFFFFF passes and 0x100000 is refused.
constexpr UINT kAttributeGroups = 0xFFFFF;

// Counts up from 1 and is touched only under the process lock, so 0 never names the first context.
// A creation that fails late still uses up its number.
WglHandle freeHandle = 1;

bool describeFormat(WglContext* context, HDC hdc, int layer) {
  if (!DescribePixelFormat(hdc, context->pixelFormat, sizeof context->pfd, &context->pfd)) return false;
  context->pfd.iLayerType = PFD_MAIN_PLANE;
  return layer == 0 || describeLayerAsPixelFormat(hdc, context->pixelFormat, layer, &context->pfd);
}

// Gives the context a device context of its own, so that it doesn't depend on the caller keeping
// theirs. The result rests on hdc being null on entry: another kind of object, or a DC without a
// window, leaves it so and fails. Whether homeWindow is set later tells freeContextRecord how to
// give the DC back.
bool takeDeviceContext(WglContext* context, HDC hdc) {
  switch (GetObjectType(hdc)) {
    case OBJ_DC:
      context->homeWindow = WindowFromDC(hdc);
      if (context->homeWindow) context->hdc = GetDC(context->homeWindow);
      break;
    case OBJ_MEMDC: context->hdc = CreateCompatibleDC(hdc); break;
  }
  return context->hdc != nullptr;
}

}  // namespace

WglHandle WINAPI DrvCreateContext(HDC hdc) { return DrvCreateLayerContext(hdc, 0); }

WglHandle WINAPI DrvCreateLayerContext(HDC hdc, int layer) {
  constexpr char kOperation[] = "wglCreateLayerContext";
  const int pixelFormat = GetPixelFormat(hdc);
  __wglGetCurrentGC();
  if (pixelFormat == 0) return refuse(kOperation, WglError::kInvalidPixelFormat);

  // Until it is linked into the list no other thread can reach the record, so the format is
  // described before the lock is taken.
  auto* context = allocateRecord<WglContext>();
  if (!context) return refuse(kOperation, WglError::kNotEnoughMemory);
  context->pixelFormat = pixelFormat;
  if (!describeFormat(context, hdc, layer)) {
    freeContextRecord(context);
    return refuse(kOperation, WglError::kInvalidPixelFormat);
  }

  const ProcessLock lock;
  context->handle = freeHandle++;
  // The DC comes first because the GL context is only attempted once there is one.
  // freeContextRecord copes with either failure, since it skips a null hdc.
  if (!takeDeviceContext(context, hdc) || !__wglCreateHWContext(context)) {
    freeContextRecord(context);
    return refuse("wglCreateContext", WglError::kUnspecified);
  }
  // Linked last, so a lookup never finds a half-built context.
  __wglAddContext(context);
  return context->handle;
}

BOOL WINAPI DrvDeleteContext(WglHandle handle) {
  constexpr char kOperation[] = "wglDeleteContext";
  if (processTerminated) return TRUE;

  const ProcessLock lock;
  WglContext* context = __wglFindWGLContext(handle);
  if (!context) return refuse(kOperation, WglError::kInvalidHandle);
  // A context that is current on another thread can't be released from here and is refused. One
  // that is current on this thread is released first, which fails between glBegin and glEnd.
  if (context->isCurrent() && (context->gc != currentContext() || !releaseCurrentContext())) return FALSE;
  if (!__wglDestroyHWContext(context)) return refuse(kOperation, WglError::kUnspecified);

  // Unlinked before it is freed, because every lookup walks through the linked records. If
  // destroying the GL context failed above, the record stays listed and its handle remains valid.
  __wglRemoveContext(context);
  freeContextRecord(context);
  return TRUE;
}

BOOL WINAPI DrvCopyContext(WglHandle source, WglHandle destination, UINT mask) {
  constexpr char kOperation[] = "DrvCopyContext";
  __wglGetCurrentGC();

  const ProcessLock lock;
  const WglContext* from = __wglFindWGLContext(source);
  const WglContext* to = __wglFindWGLContext(destination);
  if (!from || !to) return refuse(kOperation, WglError::kInvalidHandle);
  if (mask > kAttributeGroups) return refuse(kOperation, WglError::kInvalidParameter);
  // Only the destination must be idle, on this thread and on all others. The source may be
  // current.
  if (to->isCurrent()) return refuse(kOperation, WglError::kAccessDenied);
  // The core takes the destination first, the reverse of this entry's order. A core without the
  // procedure gives FALSE.
  return to->gc->exports.copyContext && to->gc->exports.copyContext(to->gc, from->gc, mask);
}

BOOL WINAPI DrvShareLists(WglHandle owner, WglHandle sharer) {
  constexpr char kOperation[] = "DrvShareLists";

  const ProcessLock lock;
  const WglContext* first = __wglFindWGLContext(owner);
  const WglContext* second = __wglFindWGLContext(sharer);
  if (!first || !second) return refuse(kOperation, WglError::kInvalidHandle);
  // Sharing with itself succeeds without asking the core. Otherwise the core gets the sharer first
  // and the owner second.
  if (first == second || first->gc->exports.shareContext(second->gc, first->gc)) return TRUE;
  return refuse(kOperation, WglError::kInvalidParameter);
}

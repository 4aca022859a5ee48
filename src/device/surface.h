// Keeps the chip's render surface (origins, pitch and clipping) in step with the drawable, and keeps the
// chip and software from getting in each other's way there.
#pragma once

#include "core/locks.h"

// Holds the drawable's lock for a caller that cannot bear to be validated just now: a size change that it
// delivers drops the pending posts as ever, but leaves validation to the next drawing command.
class QuietDrawableLock {
 public:
  explicit QuietDrawableLock(GlContext* gc) : lock_(withValidationLater(gc)) {
    gc->device.validateLater = false;
  }

 private:
  static GlContext* withValidationLater(GlContext* gc) {
    gc->device.validateLater = true;
    return gc;
  }

  DrawableLock lock_;
};

// Locks and unlocks every buffer, which is what makes their addresses known.
void __glZelUpdateSurfaceInfo(GlContext* gc);

// Aims the chip at the draw buffer. False, with the surface left stale, when it cannot reach it.
bool __glZelSetRenderSurface(GlContext* gc);
bool renderSurfaceIsSet(const GlContext* gc);

void __glZelSetHWClipping(GlContext* gc);
void __glZelCheckViewport(GlContext* gc);

// For the procedure table.
bool __glZelApplyViewport(GlContext* gc);
bool __glZelApplyScissor(GlContext* gc);
void __glZelFlush(GlContext* gc);
void __glZelWaitIdle(GlContext* gc);
void __glZelFinish(GlContext* gc);
bool __glZelSLock(GlContext* gc);
bool __glZelSUnlock(GlContext* gc);
void __glZelLockDevice(GlContext* gc);
void __glZelUnlockDevice(GlContext* gc);

// glBegin and glEnd for vertices that are assembled one by one, and the switch between rendering,
// feedback and selection.
#include "core/begin_end.h"

#include "core/command.h"
#include "core/locks.h"

namespace {

constexpr GLint kBufferOverflowed = -1;

GLint resultOfRenderMode(const GlContext* gc) {
  switch (gc->renderMode) {
    case GL_FEEDBACK:
      return gc->feedback.overflow ? kBufferOverflowed : gc->feedback.next - gc->feedback.buffer;
    case GL_SELECT: return gc->select.overflow ? kBufferOverflowed : gc->select.hitCount;
    default: return 0;
  }
}

GLenum checkRenderMode(const GlContext* gc, GLenum mode) {
  switch (mode) {
    case GL_RENDER: return GL_NO_ERROR;
    case GL_FEEDBACK: return gc->feedback.buffer ? GL_NO_ERROR : GL_INVALID_OPERATION;
    case GL_SELECT: return gc->select.buffer ? GL_NO_ERROR : GL_INVALID_OPERATION;
    default: return GL_INVALID_ENUM;
  }
}

void restart(GlFeedbackState& feedback) {
  feedback.next = feedback.buffer;
  feedback.overflow = false;
}

void restart(GlSelectState& select) {
  select.next = select.buffer;
  select.overflow = false;
  select.nameTop = select.nameStack;
  select.hitCount = 0;
  select.openHit = nullptr;
}

}  // namespace

void APIENTRY __glim_Begin(GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return;
  // Vertices are placed in the window as they come, so a change of the drawable (another bitmap selected, a
  // new size) has to be taken in, and validated, before the first of them.
  takeDrawableChanges(gc);
  if (gc->beginMode == kNeedsValidation) {
    // Validation may put another glBegin into the table.
    validateIfNeeded(gc);
    return gc->immedDispatch->Begin(mode);
  }
  if (mode > GL_POLYGON) return __glSetError(GL_INVALID_ENUM);
  gc->beginMode = kInsideBegin;
  gc->procs.beginPrim[mode](gc);
}

void APIENTRY __glim_End() {
  GlContext* gc = currentContext();
  if (gc->beginMode != kInsideBegin) return __glSetError(GL_INVALID_OPERATION);
  gc->procs.endPrim(gc);
  leavePrimitive(gc);
}

void __glEndPrim(GlContext* gc) {
  gc->procs.vertex = __glNop;
  gc->procs.endPrim = __glEndPrim;
}

GLint APIENTRY __glim_RenderMode(GLenum mode) {
  GlContext* gc = contextOutsideBegin();
  if (!gc) return 0;
  if (const GLenum error = checkRenderMode(gc, mode)) {
    __glSetError(error);
    return 0;
  }

  const GLint result = resultOfRenderMode(gc);
  gc->renderMode = mode;
  if (mode == GL_FEEDBACK) restart(gc->feedback);
  if (mode == GL_SELECT) restart(gc->select);
  requestValidation(gc, kDirtyGeneric);
  return result;
}

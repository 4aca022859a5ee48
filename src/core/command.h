// The steps that nearly every GL command shares. A state setter reads:
//
//   GlContext* gc = contextOutsideBegin();
//   if (!gc) return;
//   if (mode != GL_CW && mode != GL_CCW) return __glSetError(GL_INVALID_ENUM);
//   gc->state.polygon.frontFace = mode;
//   requestValidation(gc, kDirtyPolygon);
#pragma once

#include "core/context.h"

// Records an error in the current context, unless an earlier one is still unread.
[[gnu::cold]] void __glSetError(GLenum code);

// The same for a context that need not be current, such as one being created.
[[gnu::cold]] void recordError(GlContext* gc, GLenum code);

// The current context; or null, with the error recorded, between glBegin and glEnd.
inline GlContext* contextOutsideBegin() {
  GlContext* gc = currentContext();
  if (gc->beginMode != kInsideBegin) return gc;
  __glSetError(GL_INVALID_OPERATION);
  return nullptr;
}

// Inside a primitive the bits just wait, since the begin mode must not be lost.
inline void requestValidation(GlContext* gc, GLuint dirtyBits) {
  gc->dirty.state |= dirtyBits;
  if (gc->beginMode != kInsideBegin) gc->beginMode = kNeedsValidation;
}

// The last step of glEnd. What was requested inside the primitive becomes due.
inline void leavePrimitive(GlContext* gc) {
  gc->beginMode = gc->dirty.state ? kNeedsValidation : kOutsideBegin;
}

inline void validateIfNeeded(GlContext* gc) {
  if (gc->beginMode != kNeedsValidation) return;
  gc->procs.validate(gc);
  gc->beginMode = kOutsideBegin;
}

// As contextOutsideBegin, for commands that use derived state.
inline GlContext* validatedContext() {
  GlContext* gc = contextOutsideBegin();
  if (gc) validateIfNeeded(gc);
  return gc;
}

constexpr bool inEnumRange(GLenum value, GLenum first, GLenum last) { return value - first <= last - first; }

constexpr bool isFaceEnum(GLenum face) {
  return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK;
}

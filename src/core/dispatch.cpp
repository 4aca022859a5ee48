// The immediate and no-op procedure sets, and switching a context from one set to another.
#include "core/dispatch.h"

#include "core/context.h"
#include "icd/runtime.h"

namespace {

// Removes the arguments of whichever command it stands for, and answers 0.
template <class Result, class... Parameters>
Result APIENTRY __glnop_Nop(Parameters...) {
  return Result();
}

}  // namespace

#define ZEL_IMMEDIATE_SLOT(slot, name, ...) __glim_##name,
constinit const GlDispatchTable __glImmedState = {kCoreCommandCount, ZEL_GL_COMMANDS(ZEL_IMMEDIATE_SLOT)};

#define ZEL_NOP_SLOT(...) __glnop_Nop,
constinit const GlDispatchTable __glNopDispatchState = {kCoreCommandCount, ZEL_GL_COMMANDS(ZEL_NOP_SLOT)};

void __glCopyDispatch(const GlDispatchTable* source, GlDispatchTable* destination) {
  if (source && destination && source != destination) *destination = *source;
  GlContext* gc = currentContext();
  if (gc && destination == &gc->dispatch) __wglSetProcTable(gc, source);
}

void __glCoreNopDispatch() { currentContext()->dispatch = __glNopDispatchState; }

GlDispatchTable* __glGetCurrentDispatch() { return &currentContext()->dispatch; }

GlDispatchTable* __glDispatchExec(GlContext* gc) { return &gc->dispatch; }

void __glBeginDispatchOverride(GlContext*) {}

void __glEndDispatchOverride(GlContext*) {}

// The three matrix stacks: loading, multiplying, pushing and popping, with the inverse transpose and the
// model-view-projection product kept in step.
#pragma once

#include "core/context.h"

// Makes `current` the matrix that applies `applied` before what it did so far.
using GlMatrixMultiplyProc = void (*)(GlContext* gc, GlMatrix* current, const GlMatrix* applied);

// These act on the top of the stack that the matrix mode names.
void __glDoLoadMatrix(GlContext* gc, const GlMatrix* matrix);
void __glDoMultMatrix(GlContext* gc, const GlMatrix* matrix, GlMatrixMultiplyProc multiply);

// Fills the slots of the matrix arithmetic, the stack operations and their picks.
void __glInitMatrixProcs(GlContext* gc);

// The inverse transpose of the model-view matrix, which is only computed once somebody asks for it.
inline const GlMatrix& currentInverseTranspose(GlContext* gc) {
  GlMatrixStackEntry* top = gc->transform.modelView.top;
  if (top->inverseStale) gc->procs.computeInverseTranspose(gc, top);
  return top->inverseTranspose;
}

// What a context derives from its matrices, viewport and scissor box: the three matrix stacks, the
// window-space clip box and the records that the polygon clipper makes new vertices from.
#pragma once

#include <GL/gl.h>

#include "geometry/matrix.h"
#include "geometry/vertex.h"

struct GlContext;

struct GlMatrixStack {
  GlMatrixStackEntry* base;
  GlMatrixStackEntry* top;
  GlMatrixStackEntry* last;  // The deepest entry that `top` may reach.

  // The number of matrices on the stack, as GL counts them.
  GLint depth() const { return static_cast<GLint>(top - base) + 1; }
};

// The pixels that drawing may touch, in biased window coordinates; x1 and y1 are exclusive.
struct GlClipBox {
  GLint x0, y0, x1, y1;

  bool contains(GLint x, GLint y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct GlTransformMachine {
  GlMatrixStack modelView;
  GlMatrixStack projection;
  GlMatrixStack texture;

  // Every change of the projection gets a new number, so that a model-view entry can tell whether its
  // product is still good.
  GLuint projectionSequence;

  GlClipBox clipBox;
  bool viewportInsideClipBox;  // Kept by the device layer; spans need no clipping while it is set.

  // Window z is 1 - depth, because the depth buffer's z-count ran inverted when the range was last set.
  bool depthInverted;

  GlVertex* clipPool;  // Two records for each plane that a polygon can be cut by.
};

// Allocates the user clip planes, the matrix stacks and the clip pool; false when memory ran out.
bool __glEarlyInitTransformState(GlContext* gc);
// Gives matrices, depth range, cull position and current normal their defaults.
void __glInitTransformState(GlContext* gc);
// Frees what the early initialization allocated, also after it failed half-way.
void __glFreeTransformState(GlContext* gc);

// Fills geometry's slots of the procedure table, its picks included, with the generic procedures.
void __glInitGeometryProcs(GlContext* gc);

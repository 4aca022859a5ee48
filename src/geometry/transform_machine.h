// What a context derives from its matrices, viewport and scissor box: the three matrix stacks, the
// window-space clip box and the records that the polygon clipper makes new vertices from.
#pragma once

#include <GL/gl.h>

#include "core/drawable.h"
#include "core/limits.h"
#include "geometry/matrix.h"
#include "geometry/vertex.h"

struct GlContext;

inline constexpr int kFrustumPlaneCount = 6;

template <GLint kMaxDepth>
struct GlMatrixStack {
  GlMatrixStackEntry* top;
  GlMatrixStackEntry entries[kMaxDepth];

  GLint depth() const { return static_cast<GLint>(top - entries) + 1; }
  bool full() const { return depth() == kMaxDepth; }
};

struct GlTransformMachine {
  GlMatrixStack<kMaxModelViewStackDepth> modelView;
  GlMatrixStack<kMaxProjectionStackDepth> projection;
  GlMatrixStack<kMaxTextureStackDepth> texture;

  // Every change of the projection gets a new number, so that a model-view entry can tell whether its
  // product is still good.
  GLuint projectionSequence;

  GlRect clipBox;              // The pixels that drawing may touch, in biased window coordinates.
  bool viewportInsideClipBox;  // Kept by the device layer; spans need no clipping while it is set.

  // Window z is 1 - depth, because the depth buffer's z-count ran inverted when the range was last set.
  bool depthInverted;

  // A convex polygon crosses each plane twice at most.
  GlVertex clipPool[2 * (kMaxClipPlanes + kFrustumPlaneCount)];
};

// Gives matrices, depth range, cull position and current normal their defaults.
void __glInitTransformState(GlContext* gc);

// Points: one pixel, a square, or a disc with sampled coverage. They have no use for the span pipeline,
// since all their fragments start alike; each goes straight to the fragment store.

#include "raster/point.h"

#include "core/picks.h"
#include "geometry/primitive_assembly.h"
#include "geometry/select_feedback.h"
#include "raster/fragment.h"
#include "raster/fragment_operations.h"
#include "raster/fragment_store.h"
#include "raster/raster_vertex.h"
#include "raster/render_traps.h"
#include "raster/triangle.h"

namespace {

// In the pixel that holds the vertex.
GlFragment pointFragment(GlContext* gc, const GlVertex& vertex, bool textured) {
  GlFragment fragment = {GLint(vertex.window.x), GLint(vertex.window.y),
                         saturateToUint(bufferDepth(gc, vertex.window.z)), bufferColor(gc, *vertex.color)};
  if (textured) {
    const GLfloat w = inverseOrZero(vertex.texture.w);
    gc->procs.textureFragment(gc, &fragment.color, vertex.texture.x * w, vertex.texture.y * w, 1.0f);
  }
  if (gc->inMode(kModeSlowFog)) gc->procs.fogFragment(gc, &fragment, vertex.eye.z);
  return fragment;
}

template <bool kTextured>
void renderOnePixel(GlContext* gc, const GlVertex& vertex) {
  if (!isRasterizable(vertex)) return;
  const GlFragment fragment = pointFragment(gc, vertex, kTextured);
  clippingStore(gc)(gc->buffers.draw, &fragment);
}

// Stores the fragment at each visible pixel of the square, if adjust(copy) answers true there.
template <class Adjust>
void storeSquare(GlContext* gc, const GlRect& square, const GlFragment& model, Adjust adjust) {
  const GlRect visible = square.intersection(gc->transform.clipBox);
  const GlStoreProc store = clippingStore(gc);
  for (GLint y = visible.y0; y < visible.y1; ++y) {
    for (GLint x = visible.x0; x < visible.x1; ++x) {
      GlFragment fragment = {x, y, model.z, model.color};
      if (adjust(fragment)) store(gc->buffers.draw, &fragment);
    }
  }
}

// Of a 4x4 grid of samples centred (dx, dy) from the disc's centre. A sample on the circle is inside.
GLfloat Coverage(GLdouble dx, GLdouble dy, GLdouble radiusSquared) {
  constexpr GLdouble kOffsets[] = {-0.375, -0.125, 0.125, 0.375};
  constexpr GLfloat kSampleWeight = 1.0f / 16;
  GLint count = 0;
  for (const GLdouble i : kOffsets) {
    for (const GLdouble j : kOffsets) count += (dx + i) * (dx + i) + (dy + j) * (dy + j) <= radiusSquared;
  }
  return GLfloat(count) * kSampleWeight;
}

// Each pixel's samples lie around its centre, so that the disc covers the pixels around its own centre
// alike on every side.
template <bool kRgb>
void renderDisc(GlContext* gc, const GlVertex& vertex) {
  if (!isRasterizable(vertex)) return;
  const GLdouble x = vertex.window.x, y = measuredY(gc, vertex.window.y);
  const GLdouble radius = gc->state.point.size.smooth / 2.0;
  const GlRect square = {GLint(x - radius), GLint(y - radius), GLint(x + radius) + 1, GLint(y + radius) + 1};

  storeSquare(
      gc, square, pointFragment(gc, vertex, kRgb && gc->inMode(kModeTexture)), [=](GlFragment& fragment) {
        const GLfloat coverage = Coverage(fragment.x + 0.5 - x, fragment.y + 0.5 - y, radius * radius);
        applyCoverage<kRgb>(&fragment.color, coverage);
        return coverage > 0;
      });
}

GlVertexProc choosePointRenderer(const GlContext* gc) {
  if (gc->enabled(kEnablePointSmooth)) {
    return gc->inMode(kModeRgb) ? __glRenderAntiAliasedRGBPoint : __glRenderAntiAliasedCIPoint;
  }
  if (gc->state.point.size.aliased != 1) return __glRenderAliasedPointN;
  return gc->inMode(kModeTexture) ? __glRenderAliasedPoint1 : __glRenderAliasedPoint1_NoTex;
}

GlVertexProc chooseRealProcedure(GlContext* gc) {
  if (gc->renderMode == GL_FEEDBACK) return __glFeedbackPoint;
  if (gc->renderMode == GL_SELECT) return __glSelectPoint;
  gc->procs.renderPointInner = choosePointRenderer(gc);
  return needsFlatFog(gc) ? __glRenderFlatFogPoint : gc->procs.renderPointInner;
}

}  // namespace

void __glRenderAliasedPoint1_NoTex(GlContext* gc, GlVertex* vertex) { renderOnePixel<false>(gc, *vertex); }

void __glRenderAliasedPoint1(GlContext* gc, GlVertex* vertex) { renderOnePixel<true>(gc, *vertex); }

// An odd square is centred on the vertex's pixel, an even one on the nearest pixel corner.
void __glRenderAliasedPointN(GlContext* gc, GlVertex* vertex) {
  if (!isRasterizable(*vertex)) return;
  const GLint size = gc->state.point.size.aliased;
  const GLdouble shift = size % 2 == 0 ? 0.5 : 0;
  const GLint x = GLint(vertex->window.x + shift) - size / 2;
  const GLint y = GLint(vertex->window.y + shift) - size / 2;
  storeSquare(gc, {x, y, x + size, y + size}, pointFragment(gc, *vertex, gc->inMode(kModeTexture)),
              [](GlFragment&) { return true; });
}

void __glRenderAntiAliasedRGBPoint(GlContext* gc, GlVertex* vertex) { renderDisc<true>(gc, *vertex); }

void __glRenderAntiAliasedCIPoint(GlContext* gc, GlVertex* vertex) { renderDisc<false>(gc, *vertex); }

void __glRenderFlatFogPoint(GlContext* gc, GlVertex* vertex) {
  GlColor fogged = foggedAt(gc, *vertex, *vertex->color);
  const ColorOverride atVertex(vertex, &fogged);
  gc->procs.renderPointInner(gc, vertex);
}

void __glGenericPickPointProcs(GlContext* gc) {
  __glPickPointHandlers(gc);
  gc->procs.renderPointTriangle = __glRenderPointTriangle;
  gc->procs.renderPointReal = chooseRealProcedure(gc);
  gc->procs.renderPointTrap = __glRenderPointSyncTrap;
  gc->procs.renderPoint = __glRenderPointSyncTrap;
}

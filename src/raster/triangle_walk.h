// What the aliased and the antialiased fill share: a triangle's gradients, and the walk down its edges
// that keeps the span's start values at the left end of each scanline.
#pragma once

#include "raster/raster_vertex.h"

// Sorted by window y, the top having the smallest.
struct SortedTriangle {
  RasterVertex top, middle, bottom;

  // Twice the area; positive when the edge from top to bottom is the left one.
  GLdouble area() const {
    return (middle.y - bottom.y) * (top.x - bottom.x) - (top.y - bottom.y) * (middle.x - bottom.x);
  }
};

struct Gradients {
  GlInterpolants dx, dy;
  GLdouble dzdx, dzdy;
};

// False when the triangle cannot touch the clip box. A flat triangle's colour goes into the span.
bool prepareTriangle(GlContext* gc, const GlVertex& a, const GlVertex& b, const GlVertex& c,
                     SortedTriangle* triangle);

// All zero for a triangle without area.
Gradients findGradients(const GlContext* gc, const SortedTriangle& triangle);

// Gives the span the triangle's gradients, from which each fragment's scale factor also follows.
void setSpanGradients(GlContext* gc, const SortedTriangle& triangle);

// What polygon offset adds to the z of a triangle with the span's gradients.
GLdouble polygonOffset(const GlContext* gc);

// Called for each scanline inside the clip box. The span's start then describes pixel edges.left.x.
using ScanlineProc = void (*)(GlContext* gc, GLint y, const void* data);
void walkTriangle(GlContext* gc, const SortedTriangle& triangle, ScanlineProc drawScanline, const void* data);

// For a ScanlineProc: sends pixels first to end - 1 through the span pipeline, however many they are and
// wherever they lie. Those outside the clip box are left out.
void processScanlinePart(GlContext* gc, GLint y, GLint first, GLint end);

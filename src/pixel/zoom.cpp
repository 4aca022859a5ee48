// Clips a zoomed rectangle and spreads its source pixels over columns. Positions and zooms are
// multiples of the window epsilon, so the arithmetic is exact in doubles under x87 and SSE alike.
#include "pixel/zoom.h"

#include <algorithm>
#include <cmath>

#include "core/context.h"

namespace {

GlPixelAxis axisAt(double position, GLfloat zoom) {
  return {.zoom = zoom, .start = position, .direction = zoom > 0 ? 1 : -1};
}

// Cuts `length` source pixels to the window pixels from `low` up to `high`, and tells how many went at
// the start. Nothing becomes an integer until it is known to be small: glBitmap can move the raster
// position anywhere, NaN included.
bool clipAxis(GlPixelAxis& axis, GLint low, GLint high, GLint& length, GLint& skipped) {
  const double zoom = axis.zoom;
  if (zoom == 0) return false;

  // The first pixel centre, and a point just past the last, that lie in both the box and the rectangle.
  const double farEdge = axis.start + length * zoom;
  const auto [lowEdge, highEdge] = std::minmax(axis.start, farEdge);
  double lowLimit = low + 0.5, highLimit = high - kAlmostHalf;
  if (lowEdge > lowLimit) lowLimit = std::trunc(lowEdge + kAlmostHalf) + 0.5;
  if (highEdge < highLimit) highLimit = std::trunc(highEdge + kAlmostHalf) - kAlmostHalf;
  if (!(lowLimit < highLimit)) return false;

  const bool forward = zoom > 0;
  const double skip = std::trunc(((forward ? lowLimit : highLimit) - axis.start) / zoom);
  const double cut = std::trunc((farEdge - (forward ? highLimit : lowLimit)) / zoom);
  if (!(skip + cut < length)) return false;

  skipped = static_cast<GLint>(skip);
  length -= static_cast<GLint>(skip + cut);
  axis.start += skip * zoom + (forward ? kAlmostHalf : kAlmostHalf - 1);
  axis.first = static_cast<GLint>(forward ? lowLimit : highLimit);
  axis.count = static_cast<GLint>(highLimit) - static_cast<GLint>(lowLimit) + 1;

  // Holds by itself, unless the application has lowered the x87's precision.
  if (!axis.magnifies()) axis.count = std::min(axis.count, length);
  return true;
}

// The first column takes source pixel 0, and each later one the last pixel of a column: its own when
// pixel 0 has the first column to itself, else that of the column before. Returns the pixels kept.
GLint computeShrinkingSteps(const GlPixelAxis& x, GLint width, GLint* steps) {
  const auto columnOf = [&x](GLint pixel) { return saturateToInt(x.start + pixel * double{x.zoom}); };
  GLint kept = 1, previous = 0;
  GLint column = columnOf(0);
  for (GLint pixel = 0; pixel < width && kept < x.count; ++pixel) {
    const GLint next = columnOf(pixel + 1);
    if (next == column) continue;
    column = next;
    if (pixel == 0) continue;
    steps[kept++ - 1] = pixel - previous;
    previous = pixel;
  }
  steps[kept - 1] = 1;
  return kept;
}

void computeMagnifyingSteps(const GlPixelAxis& x, GLint width, GLint* steps) {
  const GLint end = x.first + x.count * x.direction;
  GLint column = x.first;
  for (GLint pixel = 1; pixel < width; ++pixel) {
    const GLint edge = saturateToInt(x.start + pixel * double{x.zoom});
    const GLint next = clampTo(edge, std::min(column, end), std::max(column, end));
    *steps++ = next - column;
    column = next;
  }
  *steps = end - column;
}

}  // namespace

void describeRasterDestination(GlContext* gc, GlPixelSpanInfo* info, GLenum format) {
  const GlCoord& window = gc->state.current.rasterPos.window;
  const GlPixelTransfer& transfer = gc->state.pixel.transfer;
  info->dst = {.format = format, .type = GL_FLOAT};
  info->x = axisAt(window.x, transfer.zoomX);
  // Where rows run downwards, window y carries an epsilon already.
  info->y = gc->window.yInverted ? axisAt(window.y, -transfer.zoomY)
                                 : axisAt(double{window.y} + kWindowEpsilon, transfer.zoomY);
  info->fragmentZ = saturateToUint(double{window.z} * gc->constants.depthMaximum);
}

bool __glClipDrawPixels(GlContext* gc, GlPixelSpanInfo* info) {
  const GlRect& box = gc->transform.clipBox;
  GLint skippedPixels, skippedRows;
  if (!clipAxis(info->x, box.x0, box.x1, info->width, skippedPixels)) return false;
  if (!clipAxis(info->y, box.y0, box.y1, info->height, skippedRows)) return false;
  info->src.skip(skippedPixels, skippedRows);
  return true;
}

void __glComputeSpanPixelArray(GlPixelSpanInfo* info) {
  info->spanWidth = zoomedSpanWidth(*info);
  if (info->x.shrinks()) {
    info->spanWidth = computeShrinkingSteps(info->x, info->width, info->pixelSteps);
  } else if (info->x.magnifies()) {
    computeMagnifyingSteps(info->x, info->width, info->pixelSteps);
  }
}

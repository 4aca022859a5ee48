// glCopyPixels. Whole rows are read before they are drawn, so only the order of the rows matters: where
// source and destination overlap, it is one in which no row is overwritten before it has been read.
#include <algorithm>
#include <cmath>

#include "core/locks.h"
#include "pixel/draw_pixels.h"
#include "pixel/modifier_chain.h"
#include "pixel/read_pixels.h"
#include "pixel/scratch_rows.h"
#include "pixel/zoom.h"

namespace {

// Where the first source pixel's image begins, without the bias that clipping added.
double nearEdge(const GlPixelAxis& axis) { return axis.start - kAlmostHalf + (axis.direction > 0 ? 0 : 1); }

// Whether the images of `length` source pixels reach a centre of the pixels from `low` to `low + length`.
bool reaches(const GlPixelAxis& axis, int64_t low, GLint length) {
  const double edge = nearEdge(axis), farEdge = edge + length * double{axis.zoom};
  const auto lowest = static_cast<double>(low);
  return std::min(edge, farEdge) <= lowest + length - kAlmostHalf && std::max(edge, farEdge) >= lowest + 0.5;
}

// A centre that lies exactly on an edge belongs to the source pixel on the edge's higher side.
double centreOf(int64_t row) { return static_cast<double>(row) + 0.5 + kWindowEpsilon / 2; }

// The source row, counted from the first and with its fraction, that is drawn onto itself.
double crossingRow(const GlPixelSpanInfo& info, GLint readStep) {
  const double distance = (centreOf(info.readY) - nearEdge(info.y)) * readStep;
  const double approach = double{info.y.zoom} * readStep - 1;
  if (approach == 0) return distance > 0 ? info.height : 0;
  return clampTo<double>(distance / approach, 0, info.height);
}

// Rows below the crossing row move one way and rows above it the other. A magnified copy works from
// both far ends toward that row, and a reduced one from there outward.
void splitOverlappingRows(GlPixelSpanInfo* info, GLint readStep) {
  const GLint height = info->height;
  const double zoom = info->y.zoom, edge = nearEdge(info->y);
  const double crossing = crossingRow(*info, readStep);
  const auto split = static_cast<GLint>(std::ceil(crossing));
  const bool twoParts = crossing > 0 && crossing < height;
  const bool inward = twoParts ? info->y.magnifies() : !info->y.shrinks();

  const auto sourceY = [&](GLint row) { return static_cast<GLint>(info->readY) + row * readStep; };
  const auto part = [&](GLint rows, GLint firstRow, GLint edgeRow, GLint direction) {
    const double startY = edge + edgeRow * zoom + (direction > 0 ? kAlmostHalf : kAlmostHalf - 1);
    return GlCopyPart{.rows = rows, .readY = sourceY(firstRow), .startY = startY};
  };
  const GLint direction = info->y.direction;
  GlCopyPart& forward = info->forwardPart;
  GlCopyPart& backward = info->backwardPart;
  forward = inward ? part(split, 0, 0, direction) : part(height - split, split, split, direction);
  backward = inward ? part(height - split, height - 1, height, -direction)
                    : part(split, split - 1, split, -direction);
  if (!twoParts) return;

  if (inward) {
    const GLint steps = std::max(forward.rows, backward.rows);
    forward.delay = steps - forward.rows;
    backward.delay = steps - backward.rows;
  }

  // When the row before the split is drawn onto itself, the backward part has to be one step ahead.
  if (std::floor((centreOf(sourceY(split - 1)) - edge) / zoom) != split - 1) return;
  if (backward.delay > 0) {
    --backward.delay;
  } else {
    ++forward.delay;
  }
}

bool __glClipCopyPixels(GlContext* gc, GlPixelSpanInfo* info) {
  // Each clip counts what it cuts in the skips of the other side, which then has to follow.
  if (!__glClipReadPixels(gc, info)) return false;
  info->x.start += info->dst.modes.skipPixels * double{info->x.zoom};
  info->y.start += info->dst.modes.skipRows * double{info->y.zoom};
  if (!__glClipDrawPixels(gc, info)) return false;
  const GLint readStep = gc->window.yDirection;
  info->readX += info->src.modes.skipPixels;
  info->readY += int64_t{info->src.modes.skipRows} * readStep;

  const int64_t lowestRow = readStep > 0 ? info->readY : info->readY - info->height;
  info->overlap = reaches(info->x, info->readX, info->width) && reaches(info->y, lowestRow, info->height);
  if (info->overlap) splitOverlappingRows(info, readStep);
  return true;
}

// Copies a run of source rows, reading and drawing in separate steps.
class RowCopier {
 public:
  RowCopier(GlContext* gc, const GlPixelSpanInfo& info, GLint rows, GLint delay, GLint readStep, void* row)
      : gc_(gc),
        info_(info),
        rows_(&info_.y, rows),
        firstY_(info.readY),
        readStep_(readStep),
        delay_(delay),
        row_(row) {}

  bool finished() const { return rows_.finished(); }

  // Whether it has a row to draw now.
  bool read() {
    if (delay_ > 0) {
      --delay_;
      return false;
    }
    if (!rows_.advance()) return false;
    info_.readY = firstY_ + int64_t{rows_.sourceRow()} * readStep_;
    info_.read(gc_, &info_, row_);
    return true;
  }

  void draw(void* spare) {
    info_.render(gc_, &info_, runModifiers(gc_, &info_, info_.modifierCount, row_, spare, row_));
  }

 private:
  GlContext* const gc_;
  GlPixelSpanInfo info_;
  ZoomedRows rows_;
  const int64_t firstY_;
  const GLint readStep_;
  GLint delay_;
  void* const row_;
};

// The copy narrowed to one part, which runs through the source forward (1) or backward (-1).
GlPixelSpanInfo narrowedToPart(GlPixelSpanInfo info, const GlCopyPart& part, GLint way) {
  GlPixelAxis& y = info.y;
  const GLint lastRow = y.first + (y.count - 1) * y.direction;
  const GLint nearLimit = way > 0 ? y.first : lastRow;
  const GLint farLimit = way > 0 ? lastRow : y.first;
  y.zoom *= static_cast<GLfloat>(way);
  y.direction *= way;
  y.start = part.startY;

  // Rows are compared along the part's own direction.
  const auto along = [&y](double row) { return int64_t{saturateToInt(row)} * y.direction; };
  const int64_t begin = std::max(along(y.start), along(nearLimit));
  const int64_t end = std::min(along(y.start + part.rows * double{y.zoom}), along(farLimit) + 1);
  y.first = narrowToInt(begin * y.direction);
  y.count = narrowToInt(end - begin);
  info.readY = part.readY;
  return info;
}

using CopyScratch = ScratchRows<3>;

// Both parts read before either draws.
void __glCopyPixelsOverlapping(GlContext* gc, const GlPixelSpanInfo& info, CopyScratch& scratch) {
  const auto copier = [&](const GlCopyPart& part, GLint way, void* row) {
    return RowCopier(gc, narrowedToPart(info, part, way), part.rows, part.delay, gc->window.yDirection * way,
                     row);
  };
  RowCopier forward = copier(info.forwardPart, 1, scratch[0]);
  RowCopier backward = copier(info.backwardPart, -1, scratch[1]);
  while (!forward.finished() || !backward.finished()) {
    const bool forwardHasRow = forward.read();
    const bool backwardHasRow = backward.read();
    if (forwardHasRow) forward.draw(scratch[2]);
    if (backwardHasRow) backward.draw(scratch[2]);
  }
}

void __glGenericPickCopyPixels(GlContext* gc, GlPixelSpanInfo* info) {
  CopyScratch scratch(gc, zoomedSpanWidth(*info));
  if (!scratch) return;
  info->pixelSteps = scratch.steps();
  __glComputeSpanPixelArray(info);
  PickSpanModifiers(gc, info, {GlPixelOperation::CopyPixels});
  if (info->overlap) return __glCopyPixelsOverlapping(gc, *info, scratch);

  RowCopier copier(gc, *info, info->height, 0, gc->window.yDirection, scratch[0]);
  while (copier.read()) copier.draw(scratch[1]);
}

// Marking the render surface as changed makes the lock run the buffers' own lock procedures.
class CopyLock {
 public:
  CopyLock(GlContext* gc, GLuint bufferBits) : wasMarked_(mark(gc)), lock_(gc, bufferBits) {
    if (!wasMarked_) gc->device.surfaceFlags &= ~kSurfaceChanged;
  }

 private:
  static bool mark(GlContext* gc) {
    const bool wasMarked = gc->device.surfaceFlags & kSurfaceChanged;
    gc->device.surfaceFlags |= kSurfaceChanged;
    return wasMarked;
  }

  const bool wasMarked_;
  const BufferLock lock_;
};

}  // namespace

void __glSlowPickCopyPixels(GlContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format) {
  const CopyLock lock(
      gc, drawPixelsLockMask(gc, format) | (format == GL_STENCIL_INDEX ? 0 : gc->buffers.readFlags));
  GlPixelSpanInfo info;
  __glInitReadImageSrcInfo(gc, &info, x, y, width, height);
  describeRasterDestination(gc, &info, format);
  if (__glClipCopyPixels(gc, &info)) __glGenericPickCopyPixels(gc, &info);
}

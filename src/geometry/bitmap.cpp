// glBitmap: one fragment for each set bit, all with the raster position's colour and depth.
#include "core/command.h"
#include "core/locks.h"
#include "core/memory.h"
#include "core/picks.h"
#include "geometry/matrix_math.h"
#include "geometry/raster_pos.h"
#include "pixel/client_image.h"
#include "raster/fragment.h"
#include "raster/raster_vertex.h"

namespace {

// Everything but its place.
GlFragment rasterFragment(GlContext* gc) {
  const GlVertex& raster = gc->state.current.rasterPos;
  // The place stays 0, 0 here; storeBits writes x and y before each store.
  GlFragment fragment = {0, 0, saturateToUint(bufferDepth(gc, raster.window.z)),
                         bufferColor(gc, *raster.color)};
  // Every fragment shares the raster position's texture coordinates, so one lookup serves the
  // whole bitmap.
  if (gc->inMode(kModeTexture)) {
    const GLfloat inverseQ = inverseOrZero(raster.texture.w);
    gc->procs.textureFragmentScaled(gc, &fragment.color, raster.texture.x * inverseQ,
                                    raster.texture.y * inverseQ, 1);
  }
  // Fog follows texturing, because it has to act on the textured colour.
  if (gc->enabled(kEnableFog)) gc->procs.fogFragment(gc, &fragment, raster.eye.z);
  return fragment;
}

void storeBits(GlContext* gc, const GlBitmap& bitmap, const GLubyte* image) {
  const RenderLock lock(gc);
  GlFragment fragment = rasterFragment(gc);

  // Earlier bitmaps may have moved the raster position anywhere, hence the wide arithmetic.
  const GlCoord& origin = gc->state.current.rasterPos.window;
  const GLint yDirection = gc->window.yDirection;
  const int64_t left = saturateToInt(origin.x - bitmap.xorig);
  // Rows run upwards in GL terms. With yDirection -1, a raster y of 100 and a yorig of 2 start at
  // 102, and the next row is 101.
  int64_t y = saturateToInt(origin.y - static_cast<GLfloat>(yDirection) * bitmap.yorig);

  const GlRect box = gc->transform.clipBox;
  // Clipping the columns once spares a test for each pixel. With left at -3, a box from 0 to 100
  // and a width of 8, columns 3 to 7 remain; a bitmap wholly to one side gets an empty range.
  const auto firstColumn = static_cast<GLint>(clampTo<int64_t>(box.x0 - left, 0, bitmap.width));
  const auto endColumn = static_cast<GLint>(clampTo<int64_t>(box.x1 - left, 0, bitmap.width));
  const size_t rowBytes = (static_cast<size_t>(bitmap.width) + 7) / 8;

  // The image pointer advances in the loop header, so that rows skipped by the clip test still
  // consume their bytes.
  for (GLint row = 0; row < bitmap.height; ++row, y += yDirection, image += rowBytes) {
    if (y < box.y0 || y >= box.y1) continue;
    fragment.y = static_cast<GLint>(y);
    for (GLint column = firstColumn; column < endColumn; ++column) {
      // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1.
      if (!(image[column / 8] >> (7 - column % 8) & 1)) continue;
      fragment.x = static_cast<GLint>(left + column);
      gc->procs.store(gc->buffers.draw, &fragment);
    }
  }
}

}  // namespace

void __glDrawBitmap(GlContext* gc, GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                    GLfloat ymove, const GLubyte* image) {
  const GlBitmap bitmap = {width, height, xorig, yorig, xmove, ymove};
  // An empty bitmap draws nothing but must still move the raster position, so it goes on without
  // an image.
  if (width < 1 || height < 1 || !image) return gc->procs.renderBitmap(gc, &bitmap, nullptr);

  const ScratchArray<GLubyte> packed(gc, __glImageSize(width, height, GL_COLOR_INDEX, GL_BITMAP));
  if (!packed) return __glSetError(GL_OUT_OF_MEMORY);
  __glFillImage(gc, width, height, GL_COLOR_INDEX, GL_BITMAP, image, packed.data());
  gc->procs.renderBitmap(gc, &bitmap, packed.data());
}

void __glRenderBitmap(GlContext* gc, const GlBitmap* bitmap, const GLubyte* image) {
  GlCurrentState& current = gc->state.current;
  if (!current.rasterPosValid) return;

  if (gc->renderMode == GL_FEEDBACK) __glFeedbackBitmap(gc, &current.rasterPos);
  if (gc->renderMode == GL_RENDER && image) storeBits(gc, *bitmap, image);
  // The move comes last, since feedback and drawing use the old position, and it happens in every
  // render mode.
  current.rasterPos.window.x += bitmap->xmove;
  current.rasterPos.window.y += static_cast<GLfloat>(gc->window.yDirection) * bitmap->ymove;
}

void __glGenericPickRenderBitmapProcs(GlContext* gc) { gc->procs.renderBitmap = __glRenderBitmap; }
